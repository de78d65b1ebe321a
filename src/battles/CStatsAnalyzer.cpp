/*
 * Collects the parsed battle logs of one character and condenses them into one summary text.
 * AddBattle keeps only pages that parse; SummaryText sums every battle into a fresh CBattleData
 * (Accumulate), turns the zone counts into percentages (Finish), averages the per-battle values
 * over the battle count and writes them as a script object literal with unquoted keys.
 */
#include "battles/CStatsAnalyzer.h"

#include <cmath>
#include <cstdio>

#include "core/Cp1251.h"

namespace qv {

namespace {

// Percentages of a group of values; the sum is taken the way the counts are kept, truncated
// to a whole number at every step.
void ToPercent(float* values, size_t count)
{
    // The running sum is truncated at each step: 1.5 and 1.5 give 1, then 2, so each value becomes
    // 75 percent. A sum of zero or less leaves the values as they are, so an all-zero group stays
    // zero.
    int sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = static_cast<int>(static_cast<float>(sum) + values[i]);
    if (sum <= 0)
        return;
    for (size_t i = 0; i < count; ++i)
        values[i] = values[i] * 100.0f / static_cast<float>(sum);
}

void Add(std::vector<CBattleData::ZoneFlags>& into, const std::vector<CBattleData::ZoneFlags>& from)
{
    // Missing rounds are added as zeroed entries, so every round of either side is summed.
    if (into.size() < from.size())
        into.resize(from.size(), CBattleData::ZoneFlags{});
    for (size_t i = 0; i < from.size(); ++i)
        for (size_t z = 0; z < 5; ++z)
            into[i][z] += from[i][z];
}

// Fills four groups of five zones. Groups 0 to 2 hold rounds 1 to 3, and group 3 (entries 15 to
// 19) holds all rounds together: a count of 3 in round 1, zone 2 adds 3 to entries 2 and 17. Each
// group then becomes a percentage of its own sum.
void Spread(const std::vector<CBattleData::ZoneFlags>& rounds, std::array<float, 20>& zones)
{
    for (size_t i = 0; i < rounds.size(); ++i) {
        for (size_t z = 0; z < 5; ++z) {
            const int32_t n = rounds[i][z];
            if (n == 0)
                continue;
            zones[15 + z] += static_cast<float>(n);
            if (i < 3)
                zones[5 * i + z] += static_cast<float>(n);
        }
    }
    for (size_t g = 0; g < 4; ++g)
        ToPercent(zones.data() + 5 * g, 5);
}

std::string Fixed(float v)
{
    char buf[64];
    // One decimal place: 12.345 becomes "12.3".
    std::snprintf(buf, sizeof buf, "%3.1f", static_cast<double>(v));
    return buf;
}

template <size_t N>
std::string List(const std::array<float, N>& values)
{
    std::string s = "[";
    for (size_t i = 0; i < N; ++i) {
        if (i > 0)
            s += ",";
        s += Fixed(values[i]);
    }
    return s + "]";
}

}  // namespace

bool CStatsAnalyzer::AddBattle(const std::string& page)
{
    auto battle = std::make_unique<CBattleData>();
    if (!battle->ParseLog(Login, page))
        return false;
    battles_.push_back(std::move(battle));
    return true;
}

void CStatsAnalyzer::Accumulate(CBattleData& acc) const
{
    acc = CBattleData();
    // Parsing an empty page sets the accumulator up for Login; its result is not needed.
    acc.ParseLog(Login, std::string());
    for (const auto& b : battles_) {
        acc.HpLeft += b->HpLeft;
        acc.HpMax += b->HpMax;
        acc.Cell6Value += b->Cell6Value;
        acc.Cell5Value += b->Cell5Value;
        acc.Cell7Value += b->Cell7Value;
        acc.UvertRatio += b->UvertRatio;
        acc.KritRatio += b->KritRatio;
        acc.Duration += b->Duration;
        acc.Cell4Total += b->Cell4Total;
        acc.Win += b->Win;
        Add(acc.AttackRounds, b->AttackRounds);
        Add(acc.BlockRounds, b->BlockRounds);
        for (size_t i = 0; i < acc.AttackAfter.size(); ++i)
            acc.AttackAfter[i] += b->AttackAfter[i];
    }
}

void CStatsAnalyzer::Finish(CBattleData& acc)
{
    Spread(acc.AttackRounds, acc.AttackZones);
    Spread(acc.BlockRounds, acc.BlockZones);
    // AttackAfter becomes percentages row by row, five zones per row and five rows.
    for (size_t row = 0; row < 5; ++row)
        ToPercent(acc.AttackAfter.data() + 5 * row, 5);
}

std::string CStatsAnalyzer::DurationText(float t)
{
    // t is in minutes. For 90.75, h = 1, m = 30, and s = 45 comes from the fractional minute,
    // giving "1 ч. 30 мин. 45 сек.". Zero hours or minutes are left out; seconds are always shown.
    const int h = static_cast<int>(std::trunc(t / 60.0f));
    const int m = static_cast<int>(std::trunc(t - 60.0f * static_cast<float>(h)));
    const int s = static_cast<int>(std::trunc((t - std::trunc(t)) * 60.0f));
    char buf[64];
    std::string text;
    if (h != 0) {
        std::snprintf(buf, sizeof buf, "%d ч. ", h);
        text += buf;
    }
    if (m != 0) {
        std::snprintf(buf, sizeof buf, "%02d мин. ", m);
        text += buf;
    }
    std::snprintf(buf, sizeof buf, "%02d сек.", s);
    text += buf;
    return Cp1251::FromUtf8(text);
}

std::string CStatsAnalyzer::SummaryText() const
{
    CBattleData acc;
    Accumulate(acc);
    Finish(acc);
    const int n = static_cast<int>(battles_.size());
    // With no battles the sums are left as they are, so there is no division by zero. The ratios
    // become mean percentages: 0.2 and 0.4 over two battles give 30.0. Wins stay a total.
    if (n > 0) {
        const float fn = static_cast<float>(n);
        acc.Duration = acc.Duration / fn;
        acc.Cell5Value = acc.Cell5Value / fn;
        acc.Cell6Value = acc.Cell6Value / fn;
        acc.KritRatio = 100.0f / fn * acc.KritRatio;
        acc.UvertRatio = 100.0f / fn * acc.UvertRatio;
    }
    std::string s = "{";
    s += "Total: " + std::to_string(n) + ",";
    s += "Wins: " + std::to_string(acc.Win) + ",";
    s += "AverageTime: \"" + DurationText(acc.Duration) + "\",";
    s += "AverageKrit: " + Fixed(acc.KritRatio) + ",";
    s += "AverageUvert: " + Fixed(acc.UvertRatio) + ",";
    s += "AverageDamage: \"" + Fixed(acc.Cell5Value) + " / " + Fixed(acc.Cell6Value) + "\",";
    s += "Attacks: " + List(acc.AttackZones) + ",";
    s += "AttacksAfter: " + List(acc.AttackAfter) + ",";
    s += "Blocks: " + List(acc.BlockZones);
    s += "}";
    return s;
}

}  // namespace qv
