#pragma once
// Paints the tab strip from its layout: the grey bar with its two base lines, the tabs (active
// one raised, hovered one tinted), captions cut with an ellipsis, icons, close buttons and the
// strip buttons, all from the picture tabbar.png (tabbar.svg on a scaled screen).

#include <QFont>
#include <QPixmap>
#include <QString>
#include <vector>

#include "core/CTabLayout.h"

class QPainter;

namespace qv {

class CTabPainter {
public:
    CTabPainter(const QPixmap& strip, const CTabLayout& layout, int width, int height)
        : strip_(strip), layout_(layout), width_(width), height_(height) {}

    // "Tahoma" 8 point; the application's face at 8 point where Tahoma is missing.
    static QFont CaptionFont();
    void Paint(QPainter& p, const std::vector<QString>& captions, int hot, int closeHot) const;

private:
    void PaintTab(QPainter& p, int index, const QString& caption, int hot, int closeHot) const;

    const QPixmap& strip_;
    const CTabLayout& layout_;
    int width_;
    int height_;
};

}  // namespace qv
