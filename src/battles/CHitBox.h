#pragma once
// The zone weight box: five rows (zone name, a number edit, a track bar 0 ... 100) that edit how
// often each body zone is chosen for random attacks or blocks. The edit and the track bar of a
// zone are kept in step; the window mirrors Row() after every change.

#include <array>
#include <string>

namespace qv {

class CHitBox {
public:
    static constexpr int kZones = 5;
    struct Rect {
        int left, top, width, height;
    };
    struct Row {
        std::string label;           // zone name (UTF-8)
        std::string editText = "50";
        int trackPosition = 50;
        Rect labelRect, editRect, trackRect;
    };

    CHitBox();

    // The zone names in zone order (UTF-8).
    static const std::array<std::string, kZones>& ZoneNames();

    // The track bar of a zone moved: its edit shows the position.
    void TrackChanged(int zone, int position);
    // The edit of a zone changed: read as an integer (unreadable = 0), clamped to 0 ... 100,
    // written back, and the track bar follows.
    void EditChanged(int zone, const std::string& text);

    void SetValues(const std::array<int, kZones>& values);
    std::array<int, kZones> GetValues() const;

    // The box's width; above 92 every track bar gets width - 92.
    void SetWidth(int width);
    int Width() const { return width_; }
    int Height() const { return 16 + 24 * 4 + 28; }

    const Row& RowAt(int zone) const { return rows_[static_cast<std::size_t>(zone)]; }

private:
    std::array<Row, kZones> rows_;
    int width_ = 0;
};

}  // namespace qv
