/*
 * Registers the settings-related windows with the registry. Each entry has a name, a factory that
 * makes the widget with the frame's widget as parent, and a run function that takes the widget and
 * its arguments and returns a bool. The password lock keeps an asking flag that all its runs
 * share. The quick phrases are loaded once at registration into a shared object used by the
 * window's factory and a shutdown hook. The shutdown hooks save the plugin list and the phrases.
 */
#include <QLineEdit>
#include <QWidget>
#include <memory>
#include <string>

#include "chat/CPhraseStore.h"
#include "chat/CQuickPhrases.h"
#include "core/CProgramPassword.h"
#include "core/CSettingsStore.h"
#include "core/Log.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "windows/IFrame.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/settings/TMainSettings.h"
#include "windows/settings/TPluginAddFrm.h"
#include "windows/settings/TPluginFrm.h"
#include "windows/settings/TquickwFrm.h"
#include "windows/settings/TspBrowser.h"
#include "windows/settings/TuPass.h"
#include "windows/settings/TuPasswC.h"

namespace qv {

namespace {

// A missing key gives the fallback. std::stoi throws on a non-number or an out-of-range value,
// which is logged at debug level and also gives the fallback. Only leading digits are read, so
// "12abc" gives 12, while "abc" gives the fallback.
int IntArg(const WindowArgs& args, const char* name, int fallback) {
    auto it = args.find(name);
    if (it == args.end()) return fallback;
    try {
        return std::stoi(it->second);
    } catch (...) {
        Log(LogCategory::Frame, LogLevel::Debug, [&] { return std::string(name) + " is no number: " + it->second; });
        return fallback;
    }
}

// A minimized window is restored first, then shown, raised and activated so that it comes to the
// front.
void ShowNormally(QWidget& w) {
    if (w.isMinimized()) w.showNormal();
    w.show();
    w.raise();
    w.activateWindow();
}

// Asks for a new program password and stores its hash. True when one was stored.
bool ChangePassword(TuPasswC& dialog, TQV& data) {
    // Cleared before each exec because the same dialog may be shown again. The result is Set's
    // answer, or false on cancel.
    dialog.Clear();
    if (dialog.exec() != QDialog::Accepted) return false;
    return CSettingsStore(data.usersDocument).ProgramPassword()
        .Set(dialog.Name().toStdString(), dialog.Password().toStdString());
}

}  // namespace

void RegisterSettingsWindows(WindowRegistry& registry, WindowContext& context) {
    IFrame& frame = context.frame;
    TQV& data = context.data;
    TMyRegistry& settings = context.settings;

    registry.Register(
        "TMainSettings", [&context] { return new TMainSettings(context, context.frame.FrameWidget()); },
        [](QWidget& w, WindowArgs& args) {
            // The page comes from "page", with 1 as the default when it is missing or not a
            // number.
            static_cast<TMainSettings&>(w).Run(IntArg(args, "page", 1));
            return true;
        });

    // The restore lock: true when the window may come back from the tray.
    auto asking = std::make_shared<bool>(false);
    registry.Register(
        "TuPass", [&frame] { return new TuPass(frame.FrameWidget()); },
        [&settings, &data, &frame, asking](QWidget& w, WindowArgs&) {
            // With no armed password, the window may come back at once.
            if (!CProgramPassword::Armed(settings)) return true;
            if (*asking) return false;  // a second request while the dialog is open
            *asking = true;
            // done does not own the bool: its deleter only resets *asking to false, which happens
            // on every return from this lambda.
            const std::shared_ptr<bool> done(asking.get(), [](bool* b) { *b = false; });
            CProgramPassword store = CSettingsStore(data.usersDocument).ProgramPassword();
            if (!store.IsSet()) {
                // Armed before any password was set: ask for one rather than lock the user out.
                TuPasswC dialog(frame.FrameWidget());
                // The outcome is ignored: the window is restored whether a password was stored or
                // the dialog was cancelled.
                ChangePassword(dialog, data);
                return true;
            }
            auto& dialog = static_cast<TuPass&>(w);
            // The window is restored only when Ask returns 1.
            dialog.SetFromTray(true);
            return dialog.Ask(store) == 1;
        });

    registry.Register(
        "TuPasswC", [&frame] { return new TuPasswC(frame.FrameWidget()); },
        [&data](QWidget& w, WindowArgs&) { return ChangePassword(static_cast<TuPasswC&>(w), data); });

    registry.Register(
        "TPluginFrm",
        [&data, &settings, &frame] {
            auto* w = new TPluginFrm(data, settings.programFolder, frame.FrameWidget());
            // Pages that the plugin window asks to open go to a new tab of the frame.
            w->OnOpenPage = [&frame](const QString& address) { frame.OpenInNewTab(address); };
            return w;
        },
        [](QWidget& w, WindowArgs&) { return static_cast<TPluginFrm&>(w).exec() == QDialog::Accepted; });
    registry.Register(
        "TPluginAddFrm", [&frame] { return new TPluginAddFrm(frame.FrameWidget()); },
        [](QWidget& w, WindowArgs& args) {
            // Reset runs before each exec. On acceptance, the three fields are passed back to the
            // caller through args.
            auto& dialog = static_cast<TPluginAddFrm&>(w);
            dialog.Reset();
            if (dialog.exec() != QDialog::Accepted) return false;
            args["file"] = dialog.FileEdit()->text().toStdString();
            args["function"] = dialog.FunctionEdit()->text().toStdString();
            args["name"] = dialog.NameEdit()->text().toStdString();
            return true;
        });
    registry.AtShutdown([&registry] {
        // When Existing gives no TPluginFrm, nothing is saved.
        if (auto* plugins = qobject_cast<TPluginFrm*>(registry.Existing("TPluginFrm"))) plugins->Save();
    });

    // The factory and the shutdown hook share this one object, so phrases edited in the window are
    // the ones that get saved.
    auto phrases = std::make_shared<CQuickPhrases>();
    CPhraseStore(data.usersDocument).Load(*phrases);
    registry.Register(
        "TquickwFrm",
        [phrases, &frame] {
            auto* w = new TquickwFrm(*phrases, frame.FrameWidget());
            w->phraseHandler = [&frame](const std::string& text) { frame.AppendToChatLine(text); };
            return w;
        },
        [&frame](QWidget& w, WindowArgs& args) {
            auto& window = static_cast<TquickwFrm&>(w);
            // Whether "insert" is present decides the path, not whether it is a number. For
            // example, "3" inserts phrase 3, and an empty phrase inserts nothing.
            const int n = IntArg(args, "insert", -1);
            if (args.count("insert")) {
                // Ctrl+NumPad N and Ctrl+Alt+N: the phrase goes to the chat line, no window shows.
                const std::string phrase = window.Phrase(n);
                if (!phrase.empty()) frame.AppendToChatLine(phrase);
                return true;
            }
            ShowNormally(w);
            return true;
        });
    // StoreFields runs first so that the window's fields reach phrases before Save. Save runs even
    // if the window was never created.
    registry.AtShutdown([&registry, &data, phrases] {
        if (auto* window = qobject_cast<TquickwFrm*>(registry.Existing("TquickwFrm"))) window->StoreFields();
        CPhraseStore(data.usersDocument).Save(*phrases);
    });

    registry.Register(
        "TspBrowser", [&data, &frame] { return new TspBrowser(data, frame, frame.FrameWidget()); },
        [](QWidget& w, WindowArgs& args) {
            // Forum mode is on whenever a "value" argument exists, whatever its text.
            static_cast<TspBrowser&>(w).SetForumMode(args.count("value") > 0);
            ShowNormally(w);
            return true;
        });
}

}  // namespace qv
