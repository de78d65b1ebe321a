#include "mainwindow/panels/TMyTrayIcon.h"

#include <QCursor>
#include <QMenu>

namespace qv {

namespace {
std::optional<bool> g_trayOverride;
}  // namespace

bool TMyTrayIcon::SystemTrayAvailable() {
    return g_trayOverride ? *g_trayOverride : QSystemTrayIcon::isSystemTrayAvailable();
}

void TMyTrayIcon::OverrideAvailability(std::optional<bool> available) { g_trayOverride = available; }

TMyTrayIcon::TMyTrayIcon(QObject* parent) : QObject(parent) {
    connect(&icon_, &QSystemTrayIcon::activated, this, &TMyTrayIcon::Activated);
}

void TMyTrayIcon::SetVisible(bool visible) {
    visible_ = visible;
    icon_.setVisible(visible);
}

bool TMyTrayIcon::SetHint(const QString& text) {
    if (text == hint_ || text.size() >= kMaxTip) return false;
    hint_ = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    icon_.setToolTip(shown);
    return true;
}

void TMyTrayIcon::SetIcon(const QIcon& icon) { icon_.setIcon(icon); }

void TMyTrayIcon::SetMenu(QMenu* menu) {
    menu_ = menu;
    // The desktop's tray shows the menu itself on a right click.
    if (menuCode_ == 6) icon_.setContextMenu(menu);
}

bool TMyTrayIcon::Matches(int code, QSystemTrayIcon::ActivationReason reason) {
    using R = QSystemTrayIcon::ActivationReason;
    switch (code) {
    case 0:
    case 4: return reason == R::Trigger;
    // Many Linux trays report only single clicks: a click counts as the double click.
    case 1: return reason == R::DoubleClick || reason == R::Trigger;
    case 2: return reason != R::Unknown;
    case 5: return reason == R::DoubleClick;
    case 6: return reason == R::Context;
    default: return false;
    }
}

void TMyTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
    if (Matches(restoreCode_, reason) && OnRestore) OnRestore();
    // With code 6 the tray opens the menu itself.
    if (menuCode_ != 6 && Matches(menuCode_, reason) && menu_) menu_->popup(QCursor::pos());
}

}  // namespace qv
