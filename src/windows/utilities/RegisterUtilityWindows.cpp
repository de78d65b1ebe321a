/*
 * Registers the utility windows with the window registry. Each entry pairs a factory that builds
 * the window over the shared frame, data and settings with, for some, an opener that receives
 * WindowArgs and shows the window. The factories capture references into the WindowContext, so the
 * context must outlive every later factory call. The notes window also gets a shutdown hook, and
 * the screenshot opener returns false when it cannot show its window.
 */
#include "core/CLinkStore.h"
#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "core/Utf8.h"
#include "model/CNotesStore.h"
#include "qt/CQtMainThreadPoster.h"
#include "windows/IFrame.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/utilities/TLinksFrm.h"
#include "windows/utilities/TNewVersionForm.h"
#include "windows/utilities/TNotesFrm.h"
#include "windows/utilities/TPasswordGenerator.h"
#include "windows/utilities/TscrFrm.h"

namespace qv {

namespace {

// A value handed over by the version check: UTF-8, or the site's Windows-1251.
QString ArgText(const WindowArgs& args, const char* name) {
    // A missing argument gives an empty QString rather than an error.
    const auto it = args.find(name);
    if (it == args.end()) return {};
    // Both encodings end up as the same QString, so the form never sees raw Windows-1251 bytes.
    return QString::fromStdString(IsValidUtf8(it->second) ? it->second : Cp1251::ToUtf8(it->second));
}

}  // namespace

void RegisterUtilityWindows(WindowRegistry& registry, WindowContext& context) {
    IFrame& frame = context.frame;
    TQV& data = context.data;
    // These are references into the context, captured by reference in the lambdas below.
    TMyRegistry& settings = context.settings;
    registry.Register("TPasswordGenerator", [&frame] { return new TPasswordGenerator(frame.FrameWidget()); });
    registry.Register("TNotesFrm", [&frame, &data] {
        // The notes section is looked up in the users document each time the factory runs.
        return new TNotesFrm(CNotesStore(data.usersDocument).Section(), frame.FrameWidget());
    });
    // Typed but not saved: kept in the notes before inf/users.xml is written.
    registry.AtShutdown([&registry] {
        // Existing yields nothing when the notes window was never created, and qobject_cast then
        // gives null, so the hook is skipped.
        if (auto* notes = qobject_cast<TNotesFrm*>(registry.Existing("TNotesFrm"))) notes->KeepUnsavedEdits();
    });
    registry.Register(
        "TNewVersionForm",
        [&frame, &settings] { return new TNewVersionForm(settings, CQtMainThreadPoster::Instance(), frame.FrameWidget()); },
        [](QWidget& window, WindowArgs& args) {
            auto& form = static_cast<TNewVersionForm&>(window);
            // During a download the label and address stay those of the running download; a
            // repeated check only brings the window forward.
            if (!form.Downloading()) form.SetVersion(ArgText(args, "version"), ArgText(args, "url"));
            // Shown modal but without blocking, unlike the links dialog below, which runs exec.
            form.setWindowModality(Qt::ApplicationModal);
            form.show();
            form.raise();
            form.activateWindow();
            return true;
        });
    // The program's links; "Добавить" hands over the active page's title and address.
    registry.Register(
        "TLinksFrm",
        [&frame, &data] { return new TLinksFrm(CLinkStore(data.usersDocument).Tree().Root(), frame.FrameWidget()); },
        [](QWidget& window, WindowArgs& args) {
            auto& links = static_cast<TLinksFrm&>(window);
            // Start rereads the document on every opening; the title and address come from the
            // caller's arguments.
            links.Start(ArgText(args, "title"), ArgText(args, "add"));
            links.setWindowModality(Qt::ApplicationModal);
            // Blocks until the dialog closes; the opener returns only after that.
            links.exec();
            return true;
        });
    // A new picture of the screen each time; where the display refuses, the user is told so.
    registry.Register(
        "TscrFrm",
        [&settings] { return new TscrFrm(QString::fromStdString(settings.programFolder) + QStringLiteral("ScreenShorts")); },
        [](QWidget& window, WindowArgs&) {
            auto& screenshot = static_cast<TscrFrm&>(window);
            QString reason;
            // On failure the reason is shown as a warning, and false is returned without starting
            // the window.
            if (!screenshot.Freeze(&reason)) {
                ShowWarning(reason.toStdString());
                return false;
            }
            screenshot.Start();
            return true;
        });
}

}  // namespace qv
