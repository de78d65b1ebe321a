#include "mainwindow/CFrameWindowState.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTimer>
#include <malloc.h>

#include "chat/CFlashList.h"
#include "chat/CFlashRuleStore.h"
#include "core/CBandLayout.h"
#include "core/CSettingsStore.h"
#include "core/Log.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CFrameStatus.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/IBrowsingArea.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/panels/CBandBar.h"
#include "mainwindow/panels/TMyTrayIcon.h"
#include "mainwindow/panels/TreminderFrm.h"
#include "windows/WindowRegistry.h"

namespace qv {

void CFrameWindowState::Minimize() {
    // Hiding into the tray happens on the state change (Changed).
    p_.window.showMinimized();
}

void CFrameWindowState::Maximize() { p_.window.showMaximized(); }

void CFrameWindowState::Restore() {
    if (restoring_) return;  // the program password is being asked
    if (p_.settings.Secure1 == 1 && p_.settings.Secure2 == 1 && Windows().Has("TuPass")) {
        restoring_ = true;
        const bool allowed = Windows().Open("TuPass");
        restoring_ = false;
        if (!allowed) return;
    }
    QMainWindow& w = p_.window;
    // Back as it was before (a maximised window stays maximised).
    if (w.isMinimized() || !w.isVisible()) {
        w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
        w.show();
    }
    w.raise();
    w.activateWindow();
    p_.status.Tray()->SetVisible(false);
}

void CFrameWindowState::RequestExit() {
    exitFlag_ = true;
    p_.window.close();
}

void CFrameWindowState::Changed(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && p_.window.isMinimized()) {
        // A minimised program gives its unused heap back.
        malloc_trim(0);
        if (p_.settings.showtry != 0) p_.status.Tray()->SetVisible(true);
        // Only the tray icon stays; the window leaves the task bar. A desktop without a tray
        // would leave nothing to bring the program back with: the window stays minimised.
        if (p_.settings.showtry == 1 && TMyTrayIcon::SystemTrayAvailable()) QTimer::singleShot(0, &p_.window, [w = &p_.window] { w->hide(); });
    }
}

void CFrameWindowState::Close(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (p_.settings.close != 1 && !exitFlag_) {
        event->ignore();
        if (p_.settings.showtry != 0) p_.status.Tray()->SetVisible(true);
        if (p_.settings.showtry == 1 && TMyTrayIcon::SystemTrayAvailable())
            p_.window.hide();
        else
            p_.window.showMinimized();
        return;
    }
    SaveOnClose();
    closed_ = true;
    event->accept();
    if (OnClosed) OnClosed();
}

void CFrameWindowState::SaveOnClose() {
    p_.status.Tray()->SetVisible(false);
    // The size as it is, also when maximised. A Wayland client never learns where its window
    // is (it reads 0,0): the stored place is kept there.
    const QRect g = p_.window.geometry();
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        p_.settings.windowX = g.x();
        p_.settings.windowY = g.y();
    }
    p_.settings.windowWidth = g.width();
    p_.settings.windowHeight = g.height();
    try {
        pugi::xml_node layout = CSettingsStore(p_.data.usersDocument).Section();
        // The toolkit's own record of the window beside the four numbers, which stay as they were.
        pugi::xml_node window = layout.child(kWindowElement);
        if (!window) window = layout.append_child(kWindowElement);
        window.remove_attribute("geometry");
        window.append_attribute("geometry") = p_.window.saveGeometry().toBase64().constData();
        p_.bands.Save(layout);
        CBandLayout::WriteToolBar(layout, p_.bands.ActionBarPositions(p_.actions.Actions()));
        p_.area.SaveLists();
    } catch (...) {
        // A failing save of the layout must not stop the close.
        LogSwallowed(LogCategory::Frame, "saving the tool-bar layout");
    }
    try {
        CFlashRuleStore(p_.data.usersDocument).Save(*p_.objects.FlashRules());
    } catch (...) {
        // A failing list must not stop the close.
        LogSwallowed(LogCategory::Frame, "saving the alert rules");
    }
    p_.notices.hide();
}

}  // namespace qv
