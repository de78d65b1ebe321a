/*
 * Registers the battle windows, each factory building its window from the shared context when the
 * window is first asked for. The diary window is registered only when the context has a diary. The
 * analyzer, the template dialog and the recovery window get their own openers, and the random hit
 * window uses the registry's default show.
 */
#include <QDialog>

#include "qt/CQtMainThreadPoster.h"
#include "windows/IFrame.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/battles/TLogAnalyzerFrm.h"
#include "windows/battles/TRandFrm.h"
#include "windows/battles/TZShablon.h"
#include "windows/battles/TbattleForm.h"
#include "windows/battles/TrecoveryFrm.h"

namespace qv {

namespace {

bool ShowRaised(QWidget& w) {
    w.show();
    if (w.isMinimized()) w.showNormal();
    w.raise();
    w.activateWindow();
    return true;
}

}  // namespace

void RegisterBattleWindows(WindowRegistry& registry, WindowContext& context) {
    // Without a diary the name stays unregistered, so Open("TbattleForm") returns false and does
    // nothing.
    if (context.diary)
        registry.Register("TbattleForm", [&context]() -> QWidget* {
            return new TbattleForm(*context.diary, context.data, context.frame);
        });

    // {"login": name (cp1251)}: the name goes into the analyzer page, which starts on it.
    registry.Register(
        "TLogAnalyzerFrm",
        [&context]() -> QWidget* {
            // The same main-thread poster serves as both the poster and the timer factory.
            return new TLogAnalyzerFrm(context.settings, context.data, CQtMainThreadPoster::Instance(),
                                       CQtMainThreadPoster::Instance());
        },
        [](QWidget& w, WindowArgs& args) {
            // A missing "login" key is inserted as empty by operator[], and ShowWith then only
            // shows the window.
            static_cast<TLogAnalyzerFrm&>(w).ShowWith(args["login"]);
            return true;
        });

    // Modal; the caller rebuilds the template items of its menu afterwards.
    registry.Register(
        "TZShablon", [&context]() -> QWidget* { return new TZShablon(context.data, context.frame.FrameWidget()); },
        [](QWidget& w, WindowArgs&) {
            // The dialog's result is dropped, so Open returns true whether the dialog was accepted
            // or cancelled.
            static_cast<QDialog&>(w).exec();
            return true;
        });

    registry.Register("TRandFrm", [&context]() -> QWidget* { return new TRandFrm(context.settings); });

    // Centred on the frame.
    registry.Register(
        "TrecoveryFrm",
        [&context]() -> QWidget* { return new TrecoveryFrm(context.session, CQtMainThreadPoster::Instance()); },
        [&context](QWidget& w, WindowArgs&) {
            // Game data are taken, the size fitted and the window centred only when it opens while
            // hidden; a window that is already visible keeps its place and contents.
            if (!w.isVisible()) {
                static_cast<TrecoveryFrm&>(w).TakeKnownGameData();
                w.adjustSize();
                if (QWidget* f = context.frame.FrameWidget())
                    w.move(f->geometry().center() - QPoint(w.width() / 2, w.height() / 2));
            }
            return ShowRaised(w);
        });
}

}  // namespace qv
