#pragma once
// The statistics of many battles of one character, condensed into the summary text that the
// log analyzer page receives ("Analyzer.analyzeComplete({...});").

#include <memory>
#include <string>
#include <vector>

#include "battles/CBattleData.h"

namespace qv {

class CStatsAnalyzer {
public:
    // The character (Windows-1251 game text).
    std::string Login;

    void Clear() { battles_.clear(); }
    // Parses a page for Login and appends it. A page whose numbers cannot be read is not
    // added (returns false).
    bool AddBattle(const std::string& page);
    const std::vector<std::unique_ptr<CBattleData>>& Battles() const { return battles_; }

    // Sums every battle into acc (made empty for Login first).
    void Accumulate(CBattleData& acc) const;
    // Turns the accumulated counts into percentages.
    static void Finish(CBattleData& acc);
    // "{Total: n,Wins: ...,Blocks: [...]}" over all battles (Windows-1251).
    std::string SummaryText() const;
    // "1 ч. 30 мин. 45 сек." for an average duration in minutes (Windows-1251).
    static std::string DurationText(float minutes);

private:
    std::vector<std::unique_ptr<CBattleData>> battles_;
};

}  // namespace qv
