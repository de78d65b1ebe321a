#include "mainwindow/panels/TreminderFrm.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>

#include "core/Timer.h"
#include "qt/CQtMainThreadPoster.h"

namespace qv {

namespace {

// The notice inside its box, word-wrapped; the last line that fits ends in an ellipsis when
// text is left over.
void DrawWrapped(QPainter& p, const QRect& box, const QString& text) {
    const QFontMetrics fm(p.font());
    QTextLayout layout(text, p.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> lines;  // start, length
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(box.width());
        lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    const int fit = std::max(1, box.height() / fm.lineSpacing());
    int y = 0;
    for (int i = 0; i < static_cast<int>(lines.size()) && i < fit; ++i) {
        const auto [start, length] = lines[static_cast<size_t>(i)];
        QString piece = text.mid(start, length);
        // The last line that fits takes the rest of the text and is cut with an ellipsis.
        if (i == fit - 1 && static_cast<int>(lines.size()) > fit)
            piece = fm.elidedText(text.mid(start).simplified(), Qt::ElideRight, box.width());
        p.drawText(QRect(box.left(), box.top() + y, box.width(), fm.lineSpacing()), Qt::AlignLeft | Qt::TextSingleLine,
                   piece.trimmed());
        y += fm.lineSpacing();
    }
}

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
    setWindowOpacity(0);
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
    setWindowOpacity(0);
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
    setWindowOpacity((level_ * 255 / 100) / 255.0);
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
    DrawWrapped(p, QRect(5, 25, 140, 70), text_);
}

}  // namespace qv
