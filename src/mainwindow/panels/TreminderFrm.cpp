#include "mainwindow/panels/TreminderFrm.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "core/Timer.h"
#include "mainwindow/panels/CNoticeLayout.h"
#include "qt/CQtMainThreadPoster.h"

namespace qv {

namespace {

// Window opacity is a promise only some platforms keep: a Wayland compositor is not asked for
// it, and every attempt would print a warning. There the notice shows and hides without a fade.
bool PlatformFades() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace

TreminderFrm::TreminderFrm(TimerFactory* timers)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("TreminderFrm"));
    setWindowTitle(QStringLiteral("Событие БК!!!"));
    setAccessibleName(QStringLiteral("Событие БК!!!"));
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("Right Click to close window"));
    setFixedSize(kWidth, kHeight);
    TimerFactory& factory = timers ? *timers : static_cast<TimerFactory&>(CQtMainThreadPoster::Instance());
    display_ = factory.CreateTimer();
    fade_ = factory.CreateTimer();
    display_->SetCallback([this] {
        display_->Stop();
        StartFadeOut();
    });
    fade_->SetCallback([this] { FadeTick(); });
    SetOpacity(0);
}

bool TreminderFrm::Fades() { return PlatformFades(); }

void TreminderFrm::SetOpacity(double level) {
    if (Fades()) setWindowOpacity(level);
}

TreminderFrm::~TreminderFrm() = default;

bool TreminderFrm::Displaying() const { return display_->IsActive(); }
bool TreminderFrm::Fading() const { return fade_->IsActive(); }

QRect TreminderFrm::CornerIn(const QRect& workArea) {
    QRect r(workArea.right() + 1 - kWidth, workArea.bottom() + 1 - kHeight, kWidth, kHeight);
    // A work area smaller than the notice: its top-left corner, never off the screen.
    if (r.left() < workArea.left()) r.moveLeft(workArea.left());
    if (r.top() < workArea.top()) r.moveTop(workArea.top());
    return r;
}

void TreminderFrm::PlaceInCorner() {
    if (!Fades() && anchor_ && anchor_->isVisible() && anchor_->windowHandle()) {
        // A Wayland client cannot place a window on the screen; a pop-up belongs to a window
        // it is placed against, so the notice takes the main window's bottom-right corner.
        winId();
        windowHandle()->setTransientParent(anchor_->windowHandle());
        move(CornerIn(anchor_->geometry()).topLeft());
        return;
    }
    // The screen the player looks at: the main window's, else the primary one.
    QScreen* screen = anchor_ && anchor_->screen() ? anchor_->screen() : QGuiApplication::primaryScreen();
    if (screen) move(CornerIn(screen->availableGeometry()).topLeft());
}

void TreminderFrm::ShowNotice(const std::string& utf8Text) {
    shown_.push_back(utf8Text);
    text_ = QString::fromUtf8(utf8Text.c_str());
    display_->Stop();
    PlaceInCorner();
    show();
    raise();
    update();
    level_ = 0;
    step_ = 5;
    SetOpacity(0);
    fade_->Start(kFadeMs);
    display_->Start(kShowMs);
}

void TreminderFrm::FadeTick() {
    level_ += step_;
    if (level_ > kMaxLevel) {
        level_ = kMaxLevel;
        fade_->Stop();
    }
    if (level_ < 0) {
        level_ = 0;
        fade_->Stop();
        hide();
    }
    SetOpacity((level_ * 255 / 100) / 255.0);
}

void TreminderFrm::StartFadeOut() {
    step_ = -5;
    fade_->Start(kFadeMs);
}

void TreminderFrm::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton b = event->button();
    if (b != Qt::LeftButton && b != Qt::RightButton) return;
    display_->Stop();
    StartFadeOut();
    if (b == Qt::LeftButton && OnLeftClick) OnLeftClick();
}

void TreminderFrm::hideEvent(QHideEvent* event) {
    display_->Stop();
    fade_->Stop();
    QWidget::hideEvent(event);
}

void TreminderFrm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, 0, 150, 22), QColor(0x00, 0x33, 0x66));
    p.fillRect(QRect(0, 21, 150, 79), QColor(0x40, 0x9F, 0xFF));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::white);
    p.drawText(QRect(2, 3, 146, 18), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("Событие БК!!!"));
    QFont normal = font();
    normal.setBold(false);
    p.setFont(normal);
    p.setPen(Qt::black);
    for (const CNoticeLayout::Line& line : CNoticeLayout::LayOut(text_, normal, TextBox()))
        p.drawText(line.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line.text);
}

}  // namespace qv
