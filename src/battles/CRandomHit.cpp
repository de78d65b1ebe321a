/*
 * Holds the five zone texts and the block-button texts of the chosen variant, and draws a random
 * attack zone and block zone from the settings. The default constructor takes the zone texts and
 * the variant list from localized strings, while the other takes them as given. Both constructors
 * end with ChooseVariant(0). Generate builds the thresholds and passes them to Pick.
 */
#include "battles/CRandomHit.h"

#include "core/CLocalizer.h"
#include "core/TMyRegistry.h"

namespace qv {

CRandomHit::CRandomHit() {
    for (int k = 0; k < 5; ++k) zones_[static_cast<std::size_t>(k)] = LangText(kFirstZone + k);
    const std::string all = LangText(kVariants);
    std::size_t start = 0;
    // Splits on line feeds and drops a trailing carriage return and empty lines, so CRLF and LF
    // text give the same variants.
    while (start <= all.size()) {
        std::size_t nl = all.find('\n', start);
        std::string line = all.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) variants_.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    ChooseVariant(0);
}

CRandomHit::CRandomHit(std::array<std::string, 5> zoneTexts, std::vector<std::string> variants)
    : zones_(std::move(zoneTexts)), variants_(std::move(variants)) {
    ChooseVariant(0);
}

std::array<std::string, 5> CRandomHit::BlockTextsFor(const std::array<std::string, 5>& zones,
                                                     int variant) {
    // Variant 0 blocks one zone per button, variant 1 two, and any other value three.
    const int width = variant == 0 ? 1 : variant == 1 ? 2 : 3;
    std::array<std::string, 5> out;
    for (int k = 0; k < 5; ++k) {
        std::string t;
        for (int j = 0; j < width; ++j) {
            if (j) t += ", ";
            // Zones wrap round: with width 3, button 3 reads zones 3, 4 and 0.
            t += zones[static_cast<std::size_t>((k + j) % 5)];
        }
        out[static_cast<std::size_t>(k)] = t;
    }
    return out;
}

void CRandomHit::ChooseVariant(int variant) {
    variant_ = variant;
    block_ = BlockTextsFor(zones_, variant);
}

CRandomHit::Choice CRandomHit::Pick(TMyRegistry& settings, const int thresholds[10]) {
    Choice c;
    c.attackZone = settings.PickAttackZone(thresholds);
    c.blockZone = settings.PickBlockZone(thresholds);
    // Attack buttons are numbered like the zones, so the zone index is the button index.
    c.attackButton = c.attackZone;
    // Block button k starts with zone k in every variant.
    c.blockButton = c.blockZone;
    return c;
}

CRandomHit::Choice CRandomHit::Generate(TMyRegistry& settings) const {
    int t[10];
    settings.BuildThresholds(t);
    return Pick(settings, t);
}

}  // namespace qv
