#pragma once
// The tab strip's geometry without a widget: tab widths from measured captions, which tabs
// fit (scroll offset, overflow), what lies under a point, and how closing a tab or picking one
// from the tab list moves the active tab and the scroll offset. The tab bar widget paints and
// routes mouse events by it.

#include <functional>
#include <vector>

namespace qv {

class CTabLayout {
public:
    struct Slot {
        int left = 0;       // x on the strip (0 for tab 0)
        int width = 0;      // whole tab width
        int textWidth = 0;  // room for the caption
        bool closable = false;
        bool shown = true;
        bool infoTab = false;
    };

    // Hit-test results that are not a tab index.
    enum Hit { kNothing = -1, kScrollRight = -2, kScrollLeft = -3, kNewTab = -4, kTabList = -5 };
    static constexpr int kButton = 24;        // room of one strip button
    static constexpr int kMaxTextWidth = 200;  // longer captions are cut with an ellipsis

    struct HitResult {
        int result = kNothing;  // a tab index or a Hit value
        bool onClose = false;   // on the close button of a closable tab
    };

    std::vector<Slot> tabs;
    int active = -1;
    int first = 0;     // tabs after tab 0 scrolled out to the left
    int overflow = 0;  // 0, or the last tab that fits when tabs are cut off at the right
    int newTabX = 0;

    // Sets the caption room and the whole width from the caption's measured width.
    static void Measure(Slot& slot, double measuredTextWidth);

    void Layout(int barWidth);
    HitResult HitTest(int x, int y, int barWidth) const;
    // The close button's rectangle of tab i (x0, y0, x1, y1; exclusive bounds).
    void CloseRect(int i, int& x0, int& y0, int& x1, int& y1) const;

    // Removes tab i when it is closable (tab 0 never is); moves the active tab and the scroll
    // offset. Returns false when nothing was closed.
    bool Close(int index);
    // Closes, from the last tab down to tab 1, every closable tab (only information tabs when
    // infoOnly); closed(i) runs after tab i went. Returns how many went.
    int CloseAll(bool infoOnly, const std::function<void(int)>& closed);
    // The tab list's item for tab i was chosen: scrolls until tab i is on the strip and makes
    // it active. Lays out again with barWidth.
    void Pick(int index, int barWidth);
    // The tab step tabs after the active one (before it for a negative step), round the strip:
    // Ctrl+Tab and Ctrl+Shift+Tab. -1 without tabs.
    int Neighbour(int step) const;
    // The buttons shown on the strip.
    bool ShowsScrollLeft() const { return first > 0; }
    bool ShowsScrollRight() const { return overflow > 0; }
    bool ShowsTabList() const { return first > 0 || overflow > 0; }

    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(tabs.size()); }
};

}  // namespace qv
