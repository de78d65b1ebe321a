#pragma once
// The random-hit window's logic: its texts from the language file, the block variants (one,
// two or three zones per block button) and the choice of an attack and a block zone by the
// weights of the settings.

#include <array>
#include <string>
#include <vector>

namespace qv {

class TMyRegistry;

class CRandomHit {
public:
    // Language text numbers.
    static constexpr int kTitle = 155, kButton = 156, kAttackGroup = 157, kBlockGroup = 158,
                         kFirstZone = 159, kLastZone = 163, kVariants = 164;

    // Texts read from the process-wide language texts (UTF-8).
    CRandomHit();
    // Texts given directly (zone texts in zone order, variants one per entry).
    CRandomHit(std::array<std::string, 5> zoneTexts, std::vector<std::string> variants);

    const std::array<std::string, 5>& AttackTexts() const { return zones_; }
    const std::vector<std::string>& Variants() const { return variants_; }
    int Variant() const { return variant_; }
    // A block variant was chosen; the block buttons' texts change.
    void ChooseVariant(int variant);
    const std::array<std::string, 5>& BlockTexts() const { return block_; }
    // The block button texts of a variant: zone k, then k + 1 and k + 2 (wrapping), joined ", ".
    static std::array<std::string, 5> BlockTextsFor(const std::array<std::string, 5>& zones,
                                                   int variant);

    struct Choice {
        int attackZone = 0;
        int blockZone = 0;
        int attackButton = 0;
        int blockButton = 0;  // the block button whose text begins with the block zone
    };
    // Seeds the generator with the current time and picks by s1..s5 and b1..b5.
    Choice Generate(TMyRegistry& settings) const;
    // The same from thresholds already built (t[0..4] attack, t[5..9] block) and a generator.
    static Choice Pick(TMyRegistry& settings, const int thresholds[10]);

private:
    std::array<std::string, 5> zones_;
    std::vector<std::string> variants_;
    std::array<std::string, 5> block_;
    int variant_ = 0;
};

}  // namespace qv
