/*
 * Computes the tab strip's geometry. Measure sizes a slot; Layout fixes tab 0 at the left and
 * places the later tabs after the scrolled-out ones until the right edge, setting shown, left,
 * overflow and newTabX, which HitTest reads. Close and Pick move active and first.
 */
#include "core/CTabLayout.h"

#include <algorithm>
#include <cmath>

namespace qv {

void CTabLayout::Measure(Slot& slot, double measuredTextWidth) {
    // Example: 57.6 px of text gives 62 px of caption room, and a closable tab is then 62 + 10 +
    // 17 + 19 = 108 px wide.
    slot.textWidth = std::min(static_cast<int>(std::lround(measuredTextWidth + 4)), kMaxTextWidth);
    // Icon and margins, the close button when closable, and the gap to the next tab.
    slot.width = slot.textWidth + 10 + (slot.closable ? 17 : 0) + 19;
}

void CTabLayout::Layout(int barWidth) {
    if (tabs.empty()) return;
    tabs[0].left = 0;
    tabs[0].shown = true;
    int x = tabs[0].width;
    if (first > 0) x += kButton;
    // Room is kept at the right for one button always, one more for the tab list and one for
    // scroll-right, judged by the previous layout's overflow, which is reset just below.
    int edge = barWidth - kButton;
    if (first > 0 || overflow > 0) edge -= kButton;
    if (overflow > 0) edge -= kButton;
    overflow = 0;
    bool cut = false;
    for (int i = 1; i < static_cast<int>(tabs.size()); ++i) {
        Slot& t = tabs[static_cast<size_t>(i)];
        // With first = 2, tabs 1 and 2 are hidden; after the first tab that does not fit, all
        // later tabs hide too.
        if (i - 1 < first || cut) {
            t.shown = false;
            continue;
        }
        if (x + t.width > edge) {
            t.shown = false;
            overflow = i - 1;
            cut = true;
            continue;
        }
        t.shown = true;
        t.left = x;
        x += t.width;
    }
    newTabX = x;
}

void CTabLayout::CloseRect(int i, int& x0, int& y0, int& x1, int& y1) const {
    const Slot& t = tabs[static_cast<size_t>(i)];
    x0 = t.left + t.width - 18;
    x1 = t.left + t.width - 3;
    y0 = i == active ? 3 : 7;
    y1 = y0 + 15;
}

CTabLayout::HitResult CTabLayout::HitTest(int x, int y, int barWidth) const {
    HitResult r;
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        const Slot& t = tabs[static_cast<size_t>(i)];
        if (!t.shown || !(t.left < x && x < t.left + t.width)) continue;
        r.result = i;
        if (t.closable && i > 0) {
            int x0, y0, x1, y1;
            CloseRect(i, x0, y0, x1, y1);
            r.onClose = x0 < x && x < x1 && y0 < y && y < y1;
        }
        return r;
    }
    const int w0 = tabs.empty() ? 0 : tabs[0].width;
    // Buttons are found from the right: the tab list lies between barWidth - 25 and barWidth - 1
    // and scroll-right just left of it, while scroll-left sits right after tab 0.
    if ((first > 0 || overflow > 0) && barWidth - 25 < x && x < barWidth - 1)
        r.result = kTabList;
    else if (overflow > 0 && barWidth - 49 < x && x < barWidth - 25)
        r.result = kScrollRight;
    else if (first > 0 && w0 < x && x < w0 + kButton)
        r.result = kScrollLeft;
    else if (newTabX < x && x < newTabX + kButton)
        r.result = kNewTab;
    return r;
}

bool CTabLayout::Close(int index) {
    if (index <= 0 || !Valid(index) || !tabs[static_cast<size_t>(index)].closable) return false;
    tabs.erase(tabs.begin() + index);
    const int last = static_cast<int>(tabs.size()) - 1;
    // The active page stays active when a tab before it goes.
    if (index < active) --active;
    if (active > last) --active;
    if (overflow == 0) {
        if (first > 0) --first;
        if (active != 0 && active > last) --active;
    }
    if (!Valid(active) && !tabs.empty()) active = 0;
    return true;
}

int CTabLayout::CloseAll(bool infoOnly, const std::function<void(int)>& closed) {
    int count = 0;
    // The loop runs from the last tab down, so each erase leaves the lower indexes, and the index
    // passed to closed, unchanged.
    for (int i = static_cast<int>(tabs.size()) - 1; i >= 1; --i) {
        if (infoOnly && !tabs[static_cast<size_t>(i)].infoTab) continue;
        if (!Close(i)) continue;
        ++count;
        if (closed) closed(i);
    }
    return count;
}

void CTabLayout::Pick(int index, int barWidth) {
    if (index <= 0 || !Valid(index)) return;
    // Example: with overflow 5, index 8 scrolls by 3, and a tab at or before first becomes the
    // first one after tab 0.
    if (overflow > 0 && index > overflow)
        first += index - overflow;
    else if (index <= first)
        first = index - 1;
    active = index;
    Layout(barWidth);
    // The scroll-left button takes room once the strip scrolls: scroll on until the tab shows.
    while (!tabs[static_cast<size_t>(index)].shown && first < index - 1) {
        ++first;
        Layout(barWidth);
    }
}

int CTabLayout::Neighbour(int step) const {
    const int n = static_cast<int>(tabs.size());
    if (n == 0) return -1;
    const int from = Valid(active) ? active : 0;
    // Adding n before the second modulo keeps negative steps in range: with 5 tabs, active 0 and
    // step -1 the result is 4.
    return ((from + step) % n + n) % n;
}

}  // namespace qv
