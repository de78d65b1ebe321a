/*
 * Draws the whole tab strip in one pass from a CTabLayout and a sheet of pictures: background and
 * base lines, each shown tab, then the scroll, new-tab and list buttons on top. Tabs are clipped
 * above the bottom white line so a raised active tab cannot cover it. Every picture is cut from
 * the sheet with source rectangles scaled by the sheet's device pixel ratio, so one layout in
 * device-independent pixels serves scaled screens. The painter keeps references to the sheet and
 * the layout, so both must outlive it.
 */
#include "mainwindow/tabs/CTabPainter.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace qv {

namespace {

// Source rectangles in tabbar.png: buttons 23 x 23 (highlighted 22 further right), close
// buttons and tab icons 17 x 17.
enum Button { kLeft, kRight, kNew, kList };
const QRect kButtonSource[] = {{0, 0, 23, 23}, {44, 0, 23, 23}, {88, 0, 23, 23}, {132, 0, 23, 23}};
// Icons sit in one row 16 px apart but 17 px wide, so neighbours overlap by one pixel; kind 0 is
// the game tab, 1 an information tab, 2 any other.
QRect IconSource(int kind) { return QRect(16 * kind, 38, 17, 17); }
QRect CloseSource(bool hot) { return QRect(hot ? 16 : 0, 22, 17, 17); }

// A sheet drawn for a scaled screen holds more pixels per place: its sources scale with it.
QRectF Scaled(const QRect& r, qreal scale) {
    // At scale 2 the 23 x 23 source at (44, 0) becomes 46 x 46 at (88, 0).
    return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
}

const QColor kBar(0xB8, 0xB8, 0xB8);
const QColor kBlueGrey(0xCC, 0xDA, 0xE7);
const QColor kLight(0xF0, 0xF0, 0xF0);

}  // namespace

QFont CTabPainter::CaptionFont() {
    // Tahoma where it is installed; elsewhere the desktop's own face rather than whatever the
    // font matcher substitutes for a missing one. The size stays fixed: the strip is 26 px high.
    static const bool haveTahoma = QFontDatabase::families().contains(QStringLiteral("Tahoma"));
    QFont f = haveTahoma ? QFont(QStringLiteral("Tahoma")) : QApplication::font();
    // Bold and italic are cleared in case the application's font carries them.
    f.setPointSize(8);
    f.setBold(false);
    f.setItalic(false);
    return f;
}

void CTabPainter::Paint(QPainter& p, const std::vector<QString>& captions, int hot, int closeHot) const {
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const int w = width_, h = height_;
    p.fillRect(0, 0, w, h, kBar);
    p.setPen(Qt::black);
    p.drawLine(0, h - 2, w, h - 2);
    p.setPen(Qt::white);
    p.drawLine(0, h - 1, w, h - 1);
    p.save();
    p.setClipRect(0, 0, w, h - 1);
    // Tab 0 is painted even when the layout marks it hidden, and tabs beyond the caption list are
    // skipped.
    for (size_t i = 0; i < layout_.tabs.size() && i < captions.size(); ++i)
        if (i == 0 || layout_.tabs[i].shown) PaintTab(p, static_cast<int>(i), captions[i], hot, closeHot);
    p.restore();
    auto button = [&](Button b, int x, int hit) {
        QRect src = kButtonSource[b];
        if (hot == hit) src.translate(22, 0);
        p.drawPixmap(QPointF(x, 1), strip_, Scaled(src, strip_.devicePixelRatio()));
    };
    // The left scroll button sits just right of the first tab, at x 81 when tab 0 is 80 px wide.
    const int w0 = layout_.tabs.empty() ? 0 : layout_.tabs[0].width;
    if (layout_.ShowsScrollLeft()) button(kLeft, w0 + 1, CTabLayout::kScrollLeft);
    // The right scroll button moves one button left when the list button takes the edge: on a 400
    // px strip it is at 353 with the list at 377, otherwise at 377.
    if (layout_.ShowsScrollRight()) button(kRight, layout_.ShowsTabList() ? w - 47 : w - 23, CTabLayout::kScrollRight);
    button(kNew, layout_.newTabX, CTabLayout::kNewTab);
    if (layout_.ShowsTabList()) button(kList, w - 23, CTabLayout::kTabList);
}

void CTabPainter::PaintTab(QPainter& p, int index, const QString& caption, int hot, int closeHot) const {
    const CTabLayout::Slot& t = layout_.tabs[static_cast<size_t>(index)];
    const int H = height_ - 1;
    const bool active = index == layout_.active;
    const int top = active ? 1 : 5;
    // The active tab starts at y 1 and uses the full height; others start at y 5 and are 6 px
    // shorter, so with height 26 an inactive body is 19 px tall.
    const QRect body = active ? QRect(t.left, 1, t.width, H) : QRect(t.left, 5, t.width, H - 6);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, active ? QColor(Qt::white) : (index == hot ? kBlueGrey : kLight));
    g.setColorAt(1, active ? kBlueGrey : kBar);
    p.fillRect(body, g);
    p.setPen(Qt::black);
    p.drawRect(body.adjusted(0, 0, -1, -1));
    p.setFont(CaptionFont());
    // Captions start 22 px in, after the icon, and are cut with an ellipsis to the layout's
    // textWidth.
    const QRect textRect(t.left + 22, top, t.textWidth, H - top);
    const QString text = QFontMetrics(p.font()).elidedText(caption, Qt::ElideRight, t.textWidth);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
    const int icon = index == 0 ? 0 : (t.infoTab ? 1 : 2);
    p.drawPixmap(QPointF(t.left + 2, top + 2), strip_, Scaled(IconSource(icon), strip_.devicePixelRatio()));
    // Tab 0 never shows a close button, whatever its closable flag.
    if (t.closable && index > 0)
        p.drawPixmap(QPointF(t.left + t.width - 18, top + 2), strip_,
                     Scaled(CloseSource(index == closeHot), strip_.devicePixelRatio()));
}

}  // namespace qv
