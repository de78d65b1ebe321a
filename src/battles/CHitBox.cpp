/*
 * Lays out the five zone rows of the weight box and keeps each row's edit text equal to its track
 * position, always within 0 ... 100. A window reports changes through TrackChanged and
 * EditChanged. SetValues goes through TrackChanged, and GetValues reads the track positions back.
 */
#include "battles/CHitBox.h"

#include <algorithm>

#include "core/text/TextNumbers.h"

namespace qv {

CHitBox::CHitBox() {
    for (int z = 0; z < kZones; ++z) {
        Row& r = rows_[static_cast<std::size_t>(z)];
        // Rows are 24 apart starting at 16: zone 0 at 16, zone 4 at 112. The label is 3 lower than
        // its edit.
        const int top = 16 + 24 * z;
        r.labelRect = {11, top + 3, 40, 13};
        r.editRect = {51, top, 40, 21};
        r.trackRect = {91, top, 80, 22};
        r.label = ZoneNames()[static_cast<std::size_t>(z)];
    }
}

const std::array<std::string, CHitBox::kZones>& CHitBox::ZoneNames() {
    static const std::array<std::string, kZones> names = {"Голова", "Грудь", "Живот", "Пояс",
                                                          "Ноги"};
    return names;
}

void CHitBox::TrackChanged(int zone, int position) {
    if (zone < 0 || zone >= kZones) return;
    Row& r = rows_[static_cast<std::size_t>(zone)];
    // Out-of-range positions are clamped, so 130 gives position 100 and edit text "100".
    r.trackPosition = std::clamp(position, 0, 100);
    r.editText = std::to_string(r.trackPosition);
}

void CHitBox::EditChanged(int zone, const std::string& text) {
    if (zone < 0 || zone >= kZones) return;
    int value = 0;
    // Unreadable text such as "abc" becomes 0. The edit is rewritten with the clamped number, so
    // "-5" shows "0" and "250" shows "100".
    if (!TextNumbers::StrictInt(text, value)) value = 0;
    value = std::clamp(value, 0, 100);
    Row& r = rows_[static_cast<std::size_t>(zone)];
    r.editText = std::to_string(value);
    r.trackPosition = value;
}

void CHitBox::SetValues(const std::array<int, kZones>& values) {
    for (int z = 0; z < kZones; ++z) TrackChanged(z, values[static_cast<std::size_t>(z)]);
}

std::array<int, CHitBox::kZones> CHitBox::GetValues() const {
    std::array<int, kZones> v{};
    for (int z = 0; z < kZones; ++z)
        v[static_cast<std::size_t>(z)] = rows_[static_cast<std::size_t>(z)].trackPosition;
    return v;
}

void CHitBox::SetWidth(int width) {
    width_ = width;
    // At width 92 or less the track widths stay as they were; width 200 gives 108-wide track bars.
    if (width > 92)
        for (Row& r : rows_) r.trackRect.width = width - 92;
}

}  // namespace qv
