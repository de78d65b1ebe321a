/*
 * A frameless, always-on-top tooltip window that shows a notice without taking focus. ShowNotice
 * sets the plain text, sizes the popup to fit it and places it 8 pixels inside the bottom-right
 * corner of the primary screen's work area. A single-shot timer hides it after 10 seconds, and
 * each new notice restarts that timer.
 */
#include "mainwindow/CNoticePopup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

CNoticePopup::CNoticePopup()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setStyleSheet(QStringLiteral("background:#fffbe6;border:1px solid #8a7a4a;"));
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    layout->addWidget(label_);
    setFixedWidth(260);
    hide_ = new QTimer(this);
    hide_->setSingleShot(true);
    connect(hide_, &QTimer::timeout, this, &QWidget::hide);
}

void CNoticePopup::ShowNotice(const std::string& utf8Text) {
    shown_.push_back(utf8Text);
    QString text = QString::fromUtf8(utf8Text.c_str());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label_->setText(text);
    // Resizing must come first, because the placement below uses the new width and height.
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.right() - width() - 8, r.bottom() - height() - 8);
    }
    show();
    hide_->start(10000);
}

}  // namespace qv
