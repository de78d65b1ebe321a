/*
 * Registers the character windows with the WindowRegistry. For each name, a factory builds the
 * widget from the shared WindowContext. An optional second function shows it with WindowArgs and
 * returns whether it was accepted or shown. The dialogs run modally through exec, while the
 * dungeon map is shown modelessly. Two shutdown hooks save the person window and a still-open
 * fighters window before exit.
 */
#include <QDialog>
#include <cstdlib>

#include "qt/CQtMainThreadPoster.h"
#include "windows/IFrame.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/characters/TDungeonMap.h"
#include "windows/characters/TFightersFrm.h"
#include "windows/characters/TListForm.h"
#include "windows/characters/TPersonEdit.h"
#include "windows/characters/TPersonFrm.h"
#include "windows/characters/TonFilter.h"

namespace qv {

namespace {

// A missing or empty argument gives the fallback; otherwise atoi is used, so "3" gives 3 and
// non-numeric text gives 0.
int IntArg(const WindowArgs& args, const char* name, int fallback) {
    auto it = args.find(name);
    return it == args.end() || it->second.empty() ? fallback : std::atoi(it->second.c_str());
}

// Shows the window, restores it if minimized, then raises and activates it so it comes to the
// front; it always returns true.
bool ShowRaised(QWidget& w) {
    w.show();
    if (w.isMinimized()) w.showNormal();
    w.raise();
    w.activateWindow();
    return true;
}

}  // namespace

void RegisterCharacterWindows(WindowRegistry& registry, WindowContext& context) {
    // The factories capture context by reference, so the context must outlive the registry's use
    // of them.
    registry.Register("TPersonFrm", [&context]() -> QWidget* {
        return new TPersonFrm(context.settings, context.data, context.frame, CQtMainThreadPoster::Instance());
    });
    registry.AtShutdown([&registry] {
        // qobject_cast yields null when no window was made, and then nothing is saved.
        if (auto* w = qobject_cast<TPersonFrm*>(registry.Existing("TPersonFrm"))) w->Save();
    });

    // The properties dialog on its own (the tracked characters window opens its own copies).
    registry.Register(
        "TPersonEdit", [&context]() -> QWidget* { return new TPersonEdit(context.frame.FrameWidget()); },
        [](QWidget& w, WindowArgs& args) {
            auto& dialog = static_cast<TPersonEdit&>(w);
            // Only the passed login seeds the record, and the other fields keep their defaults. On
            // OK, the edited login goes back into args for the caller.
            CBKUser user;
            user.Login = args["login"];
            dialog.SetRecord(user);
            const bool ok = dialog.exec() == QDialog::Accepted;
            if (ok) args["login"] = dialog.Record().Login;
            return ok;
        });

    registry.Register(
        "TonFilter", [&context]() -> QWidget* { return new TonFilter(context.online, context.frame.FrameWidget()); },
        [](QWidget& w, WindowArgs&) {
            auto& dialog = static_cast<TonFilter&>(w);
            // The filter is loaded again before every modal run.
            dialog.LoadFilter();
            return dialog.exec() == QDialog::Accepted;
        });

    registry.Register(
        "TFightersFrm",
        [&context]() -> QWidget* { return new TFightersFrm(context.data, context.frame, context.frame.FrameWidget()); },
        [](QWidget& w, WindowArgs&) {
            // Each opening moves the dialog to a fixed spot and rereads the list, so nicks added
            // elsewhere while it was closed appear.
            w.move(100, 60);
            static_cast<TFightersFrm&>(w).Reload();
            return static_cast<QDialog&>(w).exec() == QDialog::Accepted;
        });
    // The window writes its list when it closes; only a window still open at exit writes here.
    registry.AtShutdown([&registry] {
        auto* w = qobject_cast<TFightersFrm*>(registry.Existing("TFightersFrm"));
        // A hidden window has already saved in done(), so only a visible one saves here.
        if (w && w->isVisible()) w->Save();
    });

    // The black list ({"mode":"black"}); it writes the list back when it hides.
    registry.Register(
        "TListForm", [&context]() -> QWidget* { return new TListForm(context.data, context.frame.FrameWidget()); },
        [](QWidget& w, WindowArgs&) { return static_cast<QDialog&>(w).exec() == QDialog::Accepted; });

    // {"dungeon": d, "floor": f}, both from 0; with "follow" (the game's dungeon page) the
    // window keeps the focus where it is.
    registry.Register(
        "TDungeonMap", [&context]() -> QWidget* { return new TDungeonMap(context.settings, context.data); },
        [](QWidget& w, WindowArgs& args) {
            auto& map = static_cast<TDungeonMap&>(w);
            // Only the presence of "follow" matters, not its value. Follow may show the window
            // without taking focus, and the call reports success.
            if (args.count("follow")) {
                map.Follow(IntArg(args, "dungeon", 0), IntArg(args, "floor", 0));
                return true;
            }
            // Missing indices default to dungeon 0, floor 0.
            map.ShowFloor(IntArg(args, "dungeon", 0), IntArg(args, "floor", 0));
            return ShowRaised(w);
        });
}

}  // namespace qv
