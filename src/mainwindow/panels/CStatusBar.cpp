/*
 * Draws six sunken panels in a row, where panel 1 takes whatever width is left, and places five
 * picture tiles at fixed offsets inside them. Texts are stored per panel and painted elided.
 * Clicks on tiles 1 to 4 reach OnButton with the tile's index. The login picture is changed only
 * when the state really changes.
 */
#include "mainwindow/panels/CStatusBar.h"

#include <QPainter>

#include "qt/CImageListIcons.h"
#include "mainwindow/panels/CStatusTile.h"

namespace qv {

namespace {

// BarIcons entries of the pictures 0 ... 4 (picture 0 shows entry 1 when logged in).
const int kIcons[5] = {0, 11, 2, 3, 6};

}  // namespace

CStatusBar::CStatusBar(const TQV& data, QWidget* parent) : QStatusBar(parent), data_(data) {
    setObjectName(QStringLiteral("StatusBar"));
    setAccessibleName(QStringLiteral("Строка состояния"));
    setSizeGripEnabled(false);
    setFixedHeight(kHeight);
    for (int i = 0; i < 5; ++i) {
        // Only tiles 1 to 4 are clickable; tile 0 shows the login state and has no click handler.
        auto* tile = new CStatusTile(i > 0, this);
        tile->SetIcon(CImageListIcons::Icon(data_, "BarIcons", kIcons[i]));
        tiles_[static_cast<size_t>(i)] = tile;
        if (i > 0) connect(tile, &QAbstractButton::clicked, this, [this, i] {
                if (OnButton) OnButton(i);
            });
    }
    // The first call always sets the picture, because loginShown_ is still false.
    SetLoggedIn(false);
    PlaceTiles();
}

QSize CStatusBar::sizeHint() const { return QSize(400, kHeight); }
// 342 is the sum of the five fixed widths, so at this width panel 1 is zero pixels wide.
QSize CStatusBar::minimumSizeHint() const { return QSize(342, kHeight); }

QRect CStatusBar::PanelRect(int panel) const {
    int x = 0;
    for (int i = 0; i < 6; ++i) {
        int w = kWidths[static_cast<size_t>(i)];
        // At a width of 400, panel 1 is 400 - 342 = 58 pixels wide; below 342 it clamps to 0.
        if (w == 0) w = std::max(0, width() - 342);
        if (i == panel) return QRect(x, 0, w, height());
        x += w;
    }
    // An index outside 0 to 5 gives an empty rect.
    return {};
}

void CStatusBar::PlaceTiles() {
    const int top = 3;
    const int w0 = PanelRect(0).width(), w1 = PanelRect(1).width(), w2 = PanelRect(2).width(),
              w3 = PanelRect(3).width();
    tiles_[0]->move(2, top);
    // Tile 1 sits one pixel into panel 2; at width 400 that is 22 + 58 + 1 = 81. Tiles 2 and 3
    // follow at steps of 20 pixels.
    tiles_[1]->move(w0 + w1 + 1, top);
    tiles_[2]->move(w0 + w1 + 1 + 20, top);
    tiles_[3]->move(w0 + w1 + 1 + 40, top);
    // Tile 4 sits one pixel into panel 4.
    tiles_[4]->move(w0 + w1 + w2 + w3 + 1, top);
}

void CStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    // Panel 1's width follows the bar's width, so the tiles behind it move on every resize.
    PlaceTiles();
}

void CStatusBar::SetPanelText(int panel, const QString& text) {
    // Unchanged text returns early so that no repaint happens; an invalid panel is ignored.
    if (panel < 0 || panel >= 6 || texts_[static_cast<size_t>(panel)] == text) return;
    texts_[static_cast<size_t>(panel)] = text;
    // Panel 1's text also becomes the bar's accessible description.
    if (panel == 1) setAccessibleDescription(text);
    update();
}

QString CStatusBar::PanelText(int panel) const {
    return panel >= 0 && panel < 6 ? texts_[static_cast<size_t>(panel)] : QString();
}

void CStatusBar::SetButtonHint(int button, const QString& hint) {
    // Button 0, the login tile, takes its hint only from SetLoggedIn.
    if (button >= 1 && button <= 4) tiles_[static_cast<size_t>(button)]->SetHint(hint);
}

void CStatusBar::SetLoggedIn(bool on) {
    // Every status refresh (one per chat poll) comes here; a repaint of the same picture
    // recomposes the whole window.
    if (loginShown_ && on == loggedIn_) return;
    loginShown_ = true;
    loggedIn_ = on;
    tiles_[0]->SetIcon(CImageListIcons::Icon(data_, "BarIcons", on ? 1 : 0));
    tiles_[0]->SetHint(on ? QStringLiteral("В игре") : QStringLiteral("Не в игре"));
}

void CStatusBar::SetChatMenu(QMenu* menu) { tiles_[4]->SetMenu(menu); }

void CStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int i = 0; i < 6; ++i) {
        // Each panel's frame is inset by one pixel at top and bottom and by two pixels at the
        // right, which leaves a gap between neighbouring panels.
        const QRect r = PanelRect(i).adjusted(0, 1, -2, -1);
        // The mid colour on the top and left edges and the light colour on the bottom and right
        // edges make the panel look sunken.
        p.setPen(palette().mid().color());
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().light().color());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        const QString& text = texts_[static_cast<size_t>(i)];
        if (text.isEmpty()) continue;
        int left = r.left() + 3;
        p.setPen(palette().windowText().color());
        const QRect textRect(left, r.top(), r.right() - left - 2, r.height());
        // Text wider than the panel is cut off with an ellipsis at the right.
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
}

}  // namespace qv
