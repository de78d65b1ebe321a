#pragma once
// One character's numbers from one battle-log statistics page ("logs.pl?...&analiz2=...&pp=all").
// On that page every fighter is drawn by calls of "<SCRIPT>drwfl(" with the fighter's name as
// first argument; the summary table has one row per fighter, and each fighter's detail section
// holds an attack grid and a block grid (five zone lines, one column per exchange).
//
// Texts are Windows-1251 game text.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

class CBattleData {
public:
    using ZoneFlags = std::array<int32_t, 5>;

    std::string Login;
    std::string RefArg;      // second argument of the character's first drwfl call
    std::string TotalsName;  // first argument of the character's call in the summary table
    float HpLeft = 0, HpMax = 0;
    float Cell6Value = 0;
    float Cell5Value = 0;
    float Cell7Value = 0;
    float UvertRatio = 0;
    float KritRatio = 0;
    float Duration = 0;  // minutes
    int32_t Cell4Total = 0;
    int32_t Win = 0;
    std::vector<ZoneFlags> AttackRounds;  // per exchange with an attack: zones hit (or counts)
    std::vector<ZoneFlags> BlockRounds;   // per column of the block grid
    std::array<float, 20> AttackZones{};  // exchange 1, 2, 3, all: five zones each
    std::array<float, 20> BlockZones{};
    std::array<float, 25> AttackAfter{};  // [zone in one exchange][first zone in the next]
    std::vector<std::string> GridLines;

    // Fills the record from a statistics page. Returns false when a number that must be one
    // is not (the page is then not to be counted); a page without the character, or an empty
    // page, leaves zeros and returns true.
    bool ParseLog(const std::string& login, const std::string& page);

    // Splits a grid text at "<BR>" into GridLines, turns the marks into "1" and the unmarked
    // cells into blanks, and pads every line to the longest.
    void ReadGrid(const std::string& grid);
    // The five flags of grid column col (0-based) from the first five lines.
    ZoneFlags ColumnFlags(size_t col) const;
};

}  // namespace qv
