#include "mainwindow/panels/CMenuBarFit.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

QString Shown(QString text) {
    // "&&" stands for one "&"; a single "&" marks the access key and takes no room.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

}  // namespace

CMenuBarFit::CMenuBarFit(QMenuBar* bar) : QObject(bar), bar_(bar) { bar_->installEventFilter(this); }

CMenuBarFit::Widths CMenuBarFit::Measure() const {
    // Measured with the application's style and the bar's font as it was before the compact
    // form (whose smaller letters become the bar's font while it is applied).
    QStyle* style = QApplication::style();
    const QFont font = compact_ ? base_ : bar_->font();
    const QFontMetrics metrics(font);
    QStyleOptionMenuItem option;
    option.initFrom(bar_);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    constexpr int kProbe = 10;
    const QSize probe(kProbe, metrics.height());
    Widths w;
    w.padding = style->sizeFromContents(QStyle::CT_MenuBarItem, &option, probe, bar_).width() - kProbe;
    w.spacing = style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar_);
    w.frame = 2 * (style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar_) +
                   style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar_));
    for (QAction* a : bar_->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        w.captions += metrics.horizontalAdvance(Shown(a->text()));
        ++w.items;
    }
    return w;
}

int CMenuBarFit::NeededWidth() const {
    const Widths w = Measure();
    return w.frame + w.captions + w.items * w.padding + std::max(0, w.items - 1) * w.spacing;
}

void CMenuBarFit::Fit() {
    if (applying_) return;
    const Widths w = Measure();
    const int available = bar_->width() - w.frame - 4;  // a little slack for rounding
    const bool compact = NeededWidth() > bar_->width();
    QString sheet;
    if (compact && w.items > 0) {
        // First the room around the captions goes (down to a pixel each side, no gaps between
        // items); when the captions alone are still too wide, the bar's letters get smaller,
        // down to 7 points, below which the overflow button takes the rest.
        const int side = std::clamp((available - w.captions) / (2 * w.items), 1, std::max(1, w.padding / 4));
        sheet = QStringLiteral("QMenuBar { spacing: 0px; } QMenuBar::item { padding: 2px %1px; }").arg(side);
        const int forCaptions = available - 2 * side * w.items;
        const qreal points = (compact_ ? base_ : bar_->font()).pointSizeF();
        if (forCaptions < w.captions && points > 0) {
            const qreal smaller = std::max<qreal>(7.0, std::floor(points * forCaptions / w.captions * 10) / 10);
            sheet += QStringLiteral(" QMenuBar { font-size: %1pt; }").arg(smaller, 0, 'f', 1);
        }
    }
    if (compact == compact_ && sheet == bar_->styleSheet()) return;
    applying_ = true;
    if (!compact_) base_ = bar_->font();
    compact_ = compact;
    bar_->setStyleSheet(sheet);
    sheetFont_ = bar_->font();
    applying_ = false;
}

void CMenuBarFit::Schedule() {
    // Fitted once the bar has settled: changing its style sheet while it polishes or lays
    // itself out would start that again.
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        // A font from outside (the desktop, the program) while compact: measured afresh from
        // the usual form. (The compact form's own letters are sheetFont_.)
        if (compact_ && bar_->font() != sheetFont_) {
            applying_ = true;
            compact_ = false;
            bar_->setStyleSheet(QString());
            applying_ = false;
        }
        Fit();
    });
}

bool CMenuBarFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_ && !applying_) {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
        case QEvent::ActionChanged:
            Schedule();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qv
