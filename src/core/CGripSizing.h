#pragma once
// The arithmetic of the splitter grip without a widget: the button's place on the grip, which
// strip of the picture it shows, collapsing to the grip's width and back on a click, the size a
// drag proposes (by the panel's alignment, held to 7 ... 500) and where a panel stands once
// resized (a right- or bottom-aligned panel keeps its right or bottom edge).

namespace qv {

class CGripSizing {
public:
    enum class Align { Left, Right, Top, Bottom };
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };

    static constexpr int kGripWidth = 7;
    static constexpr int kButtonHeight = 50;
    static constexpr int kMinSize = 7;
    static constexpr int kMaxSize = 500;

    // restoreSize: the width a click restores before any click collapsed the panel.
    explicit CGripSizing(int restoreSize = 300) : remembered_(restoreSize) {}

    // Top of the grip's button on a grip of that height.
    static int ButtonTop(int gripHeight) { return (gripHeight - kButtonHeight) / 2; }
    // x of the button's strip in the picture: 0 open, 14 collapsed, 7 further when hot.
    static int ButtonSourceX(int panelSize, bool hot);
    static bool Collapsed(int panelSize) { return panelSize < kMinSize + 1; }

    // A click on the button: the panel's new size (collapsed to the grip, or back to the size
    // it had when it was collapsed).
    int Click(int panelSize);
    int Remembered() const { return remembered_; }

    // The size a drag proposes: the pointer moved by offset (along the panel's axis) from
    // where the drag started.
    static int DragSize(int oldSize, int offset, Align align);
    // The panel's rectangle with its new size: a right- or bottom-aligned panel keeps its
    // right or bottom edge.
    static Rect Resized(const Rect& panel, int size, Align align);

private:
    int remembered_;
};

}  // namespace qv
