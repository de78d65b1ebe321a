/*
 * Fills the short-info bag: entry 0 stays the placeholder that NestedAt(0) maps to the calculated_
 * bag, while the other entries and the six stats are rewritten on each Fill.
 */
#include "browser/TShortInfo.h"

namespace qv {

TShortInfo::TShortInfo() : CDispObject("shortinfo"), calculated_("shortinfo.calculated") {
    Add("Calculated=-1");
}

void TShortInfo::Fill(const ShortInfoValues& v) {
    // Keeping entry 0 lets repeated fills replace the entries rather than add to them.
    TruncateFrom(1);
    Add("Login", v.login);
    Add("Clan", v.clan);
    Add("Align", v.align);
    Add("Sex", std::to_string(v.sex));
    Add("Sign", std::to_string(v.sign));
    Add("Image", v.image);
    Add("Level", std::to_string(v.level));
    calculated_.Clear();
    calculated_.Add("Strength", std::to_string(v.strength));
    calculated_.Add("Dexterity", std::to_string(v.dexterity));
    calculated_.Add("Intuition", std::to_string(v.intuition));
    calculated_.Add("Endurance", std::to_string(v.endurance));
    calculated_.Add("Intellect", std::to_string(v.intellect));
    calculated_.Add("Wisdom", std::to_string(v.wisdom));
}

}  // namespace qv
