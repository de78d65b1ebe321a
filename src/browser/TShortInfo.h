#pragma once
// The short-info object: a property bag whose first entry ("Calculated") is a second bag with
// the six current stats of the character.

#include "browser/CDispObject.h"

namespace qv {

struct ShortInfoValues {
    std::string login, clan, align, image;  // cp1251
    int sex = 0, sign = 0, level = 0;
    int strength = 0, dexterity = 0, intuition = 0, endurance = 0, intellect = 0, wisdom = 0;
};

class TShortInfo : public CDispObject {
public:
    TShortInfo();
    // Replaces every entry after "Calculated" and the stats of the nested bag.
    void Fill(const ShortInfoValues& v);
    const CDispObject& Calculated() const { return calculated_; }
    const CDispObject* NestedAt(size_t i) const override { return i == 0 ? &calculated_ : nullptr; }

private:
    CDispObject calculated_;
};

}  // namespace qv
