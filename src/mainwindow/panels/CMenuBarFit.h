#pragma once
// Keeps every menu of the menu bar on the bar: when the captions at the style's usual spacing
// need more room than the window gives (a large desktop font, a narrow window), the items are
// drawn closer together (and, when that is not enough, in smaller letters) instead of the last
// menus going behind the overflow button; with room again the usual form returns.

#include <QFont>
#include <QObject>

class QMenuBar;

namespace qv {

class CMenuBarFit : public QObject {
public:
    // Watches the bar; owned by it.
    explicit CMenuBarFit(QMenuBar* bar);

    // The width the visible menus need at the style's usual spacing, in device-independent pixels.
    int NeededWidth() const;
    bool Compact() const { return compact_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Widths {
        int frame = 0;     // the bar's margins and frame
        int captions = 0;  // the visible captions' text
        int padding = 0;   // the style's usual room around one caption
        int spacing = 0;   // the style's usual gap between two items
        int items = 0;
    };
    Widths Measure() const;
    void Fit();
    void Schedule();
    QMenuBar* bar_;
    bool compact_ = false;
    QFont base_;       // the bar's font before the compact form
    QFont sheetFont_;  // the bar's font under the compact form
    bool scheduled_ = false;
    bool applying_ = false;
};

}  // namespace qv
