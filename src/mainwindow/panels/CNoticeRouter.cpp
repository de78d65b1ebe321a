/*
 * Sends each notice to the desktop's notification service, or to the in-program pop-up when none
 * is available, asking again for every notice. It then flags a window that is not active for
 * attention.
 */
#include "mainwindow/panels/CNoticeRouter.h"

#include <QApplication>

#include "mainwindow/panels/TreminderFrm.h"
#include "qt/CDesktopNotifications.h"

namespace qv {

CNoticeRouter::CNoticeRouter(QWidget& window, TreminderFrm& popup, CDesktopNotifications* desktop)
    : window_(&window), popup_(popup), desktop_(desktop) {}

QString CNoticeRouter::Summary() { return QStringLiteral("Событие БК!!!"); }

bool CNoticeRouter::ToDesktop() const { return desktop_ && desktop_->Available(); }

void CNoticeRouter::ShowNotice(const std::string& utf8Text) {
    if (ToDesktop()) {
        QString body = QString::fromUtf8(utf8Text.c_str());
        // Only the desktop's copy has CR LF turned into LF; the pop-up gets the text unchanged.
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        desktop_->Notify(Summary(), body);
    } else {
        popup_.ShowNotice(utf8Text);
    }
    // window_ is a QPointer, so it reads null once the window is gone and no alert is sent.
    if (window_ && !window_->isActiveWindow()) QApplication::alert(window_);
}

}  // namespace qv
