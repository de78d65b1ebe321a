/*
 * Builds a fixed-size, frameless, always-on-top splash window. It holds a picture from the
 * resources and a bold text line over it, and a timer closes the window after a set number of
 * ticks. The window is deleted on close. SetText repaints synchronously so the text appears during
 * start-up, before events are processed.
 */
#include "mainwindow/TMSplash.h"

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include "core/CResource.h"
#include "core/Startup.h"

namespace qv {

TMSplash::TMSplash() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
    setAttribute(Qt::WA_DeleteOnClose, true);
    setFixedSize(kSplashWidth, kSplashHeight);
    setStyleSheet(QStringLiteral("background-color: silver;"));
    auto* picture = new QLabel(this);
    picture->setGeometry(0, 0, kSplashWidth, kSplashHeight);
    // Without the resource the window shows only its silver background behind the text.
    if (auto png = Resources().Png("splash.png")) {
        QPixmap pixmap;
        pixmap.loadFromData(reinterpret_cast<const uchar*>(png->data()), static_cast<uint>(png->size()), "PNG");
        picture->setPixmap(pixmap);
        picture->setScaledContents(true);
    }
    label_ = new QLabel(this);
    label_->setGeometry(12, 86, 275, 17);
    label_->setWordWrap(true);
    // Transparent so the splash picture shows behind the text.
    label_->setAttribute(Qt::WA_TranslucentBackground, true);
    label_->setStyleSheet(QStringLiteral("background: transparent;"));
    QFont font = label_->font();
    font.setBold(true);
    font.setPointSize(8);
    label_->setFont(font);
    // Ticks only come once the message loop runs; on the 11th the splash goes away.
    timer_ = new QTimer(this);
    timer_->setInterval(kSplashTickMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        ++ticks_;
        timer_->stop();
        if (ticks_ >= kSplashLastTick) {
            // WA_DeleteOnClose frees the window after this, so the timer is not started again.
            close();
            return;
        }
        timer_->start();
    });
    timer_->start();
}

void TMSplash::SetText(const QString& text) {
    QString t = text;
    // Windows line ends become single line breaks for the label.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label_->setText(t);
    // repaint() paints at once, where update() would wait for the message loop.
    label_->repaint();
    repaint();
}

QString TMSplash::Text() const { return label_->text(); }

}  // namespace qv
