/*
 * Reads one fighter's figures from a battle log page, with markers kept in Windows-1251 to match
 * the page's bytes. ParseLog finds the fighter's reference argument in a drwfl call, then its row
 * in the summary table, and reads the row's numbers. It then takes the grid sections after the
 * fighter's detail call, which ReadGrid and ColumnFlags turn into per-round zone flags.
 * TextSearch::FindFrom starts at a 0-based offset and answers a 1-based position, 0 when absent,
 * hence the -1s.
 */
#include "battles/CBattleData.h"

#include <algorithm>
#include <cstdlib>

#include "core/Cp1251.h"
#include "core/text/TextNumbers.h"
#include "core/text/TextReplace.h"
#include "core/text/TextSearch.h"
#include "core/text/TextSplit.h"

namespace qv {

namespace {

const std::string& TotalsMarker()
{
    static const std::string s = Cp1251::FromUtf8("Суммарно");
    return s;
}
const std::string& DurationStart()
{
    static const std::string s = Cp1251::FromUtf8("Продолжительность боя:");
    return s;
}
const std::string& DurationEnd()
{
    static const std::string s = Cp1251::FromUtf8("мин.");
    return s;
}
const std::string& AllMarker()
{
    static const std::string s = Cp1251::FromUtf8("Всего [");
    return s;
}

constexpr std::string_view kCall = "<SCRIPT>drwfl(";
constexpr std::string_view kCallEnd = ")</SCRIPT>";

std::string CallPrefix(const std::string& name) { return "<SCRIPT>drwfl(\"" + name + "\","; }

// A decimal number that must be exactly one (blanks around it allowed).
bool StrictNumber(std::string_view raw, float& value)
{
    const std::string s = TextSearch::Trim(raw);
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0 || i != s.size())
        return false;
    value = std::strtof(s.c_str(), nullptr);
    return true;
}

// As StrictNumber, but an empty text is 0.
bool StrictOrZero(std::string_view raw, float& value)
{
    if (TextSearch::Trim(raw).empty()) {
        value = 0;
        return true;
    }
    return StrictNumber(raw, value);
}

// Returns empty when c is absent, so a cell read through it then fails StrictNumber or reads as
// zero with StrictOrZero.
std::string AfterFirst(const std::string& text, char c)
{
    const size_t p = text.find(c);
    return p == std::string::npos ? std::string() : text.substr(p + 1);
}

// The grid text after the next "<pre><b>" from a 1-based position, up to the next "</TD>".
// Returns the 1-based position of that "</TD>" (0 when either marker is missing).
size_t GridAt(const std::string& page, size_t from, std::string& grid)
{
    static constexpr std::string_view kPre = "<pre><b>";
    const size_t pre = TextSearch::FindFrom(page, kPre, from);
    if (pre == 0)
        return 0;
    const size_t begin = pre + kPre.size();
    // Searching from begin - 1, the grid's 0-based start, keeps the "</TD>" after the "<pre><b>".
    // The grid is the end - begin bytes between them.
    const size_t end = TextSearch::FindFrom(page, "</TD>", begin - 1);
    if (end == 0)
        return 0;
    grid = TextSearch::Copy(page, static_cast<std::ptrdiff_t>(begin),
                   static_cast<std::ptrdiff_t>(end - begin));
    return end;
}

}  // namespace

void CBattleData::ReadGrid(const std::string& grid)
{
    // Every line is kept whole, the last one included.
    GridLines.clear();
    size_t b = 0;
    for (;;) {
        const size_t e = grid.find("<BR>", b);
        if (e == std::string::npos) {
            GridLines.push_back(grid.substr(b));
            break;
        }
        GridLines.push_back(grid.substr(b, e - b));
        b = e + 4;
    }
    size_t longest = 0;
    for (std::string& line : GridLines) {
        // Order matters: the green X is blanked and the red marks made "1" before any bare X
        // becomes "1". Otherwise the green X would already be a "1".
        line = TextReplace::ReplaceAll(line, "<font color=#006600>X</font>", " ");
        line = TextReplace::ReplaceAll(line, "<font color=red>&Xi;</font>", "1");
        line = TextReplace::ReplaceAll(line, "<font color=red>X</font>", "1");
        line = TextReplace::ReplaceAll(line, "&bull;", "1");
        line = TextReplace::ReplaceAll(line, "X", "1");
        line = TextReplace::ReplaceAll(line, "</font>", "");
        line = TextReplace::ReplaceAll(line, "<font color=#AAAAEE>", "");
        line = TextReplace::ReplaceAll(line, "<font color=#AAAAAA>", "");
        line = TextReplace::ReplaceAll(line, "<BR>", "");
        longest = std::max(longest, line.size());
    }
    // Padding every line to the longest keeps each column index valid on every line, so
    // ColumnFlags reads one round across all zones.
    for (std::string& line : GridLines)
        line.resize(longest, ' ');
}

CBattleData::ZoneFlags CBattleData::ColumnFlags(size_t col) const
{
    ZoneFlags flags{};
    // Only the first five lines are zones, and with fewer lines the missing zones stay 0. Any
    // non-blank character marks a zone.
    for (size_t j = 0; j < 5 && j < GridLines.size(); ++j)
        flags[j] = (col < GridLines[j].size() && GridLines[j][col] != ' ') ? 1 : 0;
    return flags;
}

bool CBattleData::ParseLog(const std::string& login, const std::string& page)
{
    // Login is set even when the page yields nothing. A missing marker returns true with the
    // figures untouched; false means a number in the row did not parse, possibly after some fields
    // were already set.
    Login = login;
    if (page.empty())
        return true;

    RefArg = TextSearch::TextBetween(page, CallPrefix(login), ",");
    // Without the character on the page its reference argument is empty, and the walk below
    // would take the first fighter of the summary for it: the battle keeps zeros instead.
    if (RefArg.empty())
        return true;

    // The character's row of the summary table: the first call after "Суммарно" whose second
    // argument is the character's reference argument.
    const size_t totals = TextSearch::FindFrom(page, TotalsMarker());
    if (totals == 0)
        return true;
    size_t found = 0;
    std::string name;
    // Each pass copies one whole call and checks whether its name is followed by the reference
    // argument. A call without it is skipped, and the search continues from its end.
    size_t from = totals - 1;
    for (;;) {
        const size_t call = TextSearch::FindFrom(page, kCall, from);
        if (call == 0)
            break;
        const size_t callEnd = TextSearch::FindFrom(page, kCallEnd, call);
        if (callEnd == 0)
            break;
        const std::string callText = TextSearch::Copy(page, static_cast<std::ptrdiff_t>(call),
                                             static_cast<std::ptrdiff_t>(callEnd - call));
        name = TextSearch::TextBetween(callText, "<SCRIPT>drwfl(\"", "\"," + RefArg);
        if (!name.empty()) {
            found = call;
            break;
        }
        from = callEnd;
    }
    if (found == 0)
        return true;

    Duration = static_cast<float>(
        TextNumbers::ReadDecimal(TextSearch::Trim(TextSearch::TextBetween(page, DurationStart(), DurationEnd())), 0));
    TotalsName = name;

    // The row is taken with its closing "</TD></TR>": the splitting drops the last character
    // of the text, which would otherwise cut the last digit off the row's last cell.
    static constexpr std::string_view kRowEnd = "</TD></TR>";
    const size_t rowEnd = TextSearch::FindFrom(page, kRowEnd, found - 1);
    const std::string row = rowEnd == 0
                                ? page.substr(found - 1)
                                : page.substr(found - 1, rowEnd - found + kRowEnd.size());
    std::vector<std::string> cells;
    TextSplit::SplitKeep(row, "</TD>", cells, false);
    // A row with fewer cells gives empty text for the missing ones, which StrictNumber rejects and
    // StrictOrZero reads as 0.
    auto cell = [&cells](size_t i) { return i < cells.size() ? cells[i] : std::string(); };

    // Cell 0: "[left/max]", the left value possibly in a font of its own.
    const std::string hp = TextSearch::TextBetween(cell(0), "[", "]");
    // Example: "[<font color=red>80</font>/150]" splits at ">/" into "<font color=red>80</font"
    // and "150", and the text between ">" and "</" gives 80.
    const bool font = hp.find("<font") != std::string::npos;
    const std::string separator = font ? ">/" : "/";
    const size_t sep = hp.find(separator);
    std::string left = sep == std::string::npos ? hp : hp.substr(0, sep);
    const std::string right = sep == std::string::npos ? std::string()
                                                       : hp.substr(sep + separator.size());
    if (font)
        left = TextSearch::TextBetween(left, ">", "</");
    if (!StrictNumber(left, HpLeft) || !StrictNumber(right, HpMax))
        return false;

    const size_t all = TextSearch::FindFrom(page, AllMarker(), found - 1);
    if (all != 0) {
        const std::string piece = TextSearch::Copy(page, static_cast<std::ptrdiff_t>(all), 24);
        const double x = TextNumbers::ReadDecimal(TextSearch::TextBetween(piece, AllMarker(), "/"), 0);
        // Win is unchanged when the marker is absent. Otherwise Win becomes 1 when the number
        // before "/" in the next 24 bytes is above zero or hit points are left.
        Win = (x > 0 || HpLeft > 0) ? 1 : 0;
    }

    float hits = 0, krit = 0;
    if (!StrictOrZero(TextSearch::TextBetween(cell(3), ">", "("), hits) ||
        !StrictOrZero(TextSearch::TextBetween(cell(3), "<FONT COLOR=red>", "</"), krit))
        return false;
    // Each ratio is set only when its divisor is positive, so no hits or an all-zero cell 4 leaves
    // it as it was.
    if (hits > 0)
        KritRatio = krit / hits;

    std::vector<std::string> tokens;
    TextSplit::SplitTokens(AfterFirst(cell(4), '>'), "/", tokens);
    int h = 0, u = 0, b = 0;
    // Cell 4 after its first ">" must hold at least three "/"-separated integers. Example: "5/2/3"
    // gives Cell4Total 10 and UvertRatio 0.2.
    if (tokens.size() < 3 || !TextNumbers::StrictInt(tokens[0], h) || !TextNumbers::StrictInt(tokens[1], u) ||
        !TextNumbers::StrictInt(tokens[2], b))
        return false;
    Cell4Total = h + u + b;
    if (Cell4Total > 0)
        UvertRatio = static_cast<float>(u) / static_cast<float>(Cell4Total);

    if (!StrictOrZero(TextSearch::TextBetween(cell(5), ">", "/<"), Cell5Value) ||
        !StrictNumber(AfterFirst(cell(6), '>'), Cell6Value) ||
        !StrictOrZero(AfterFirst(cell(7), '>'), Cell7Value))
        return false;

    // The attack grid: the first detail section of the character after its summary name.
    const std::string prefix = CallPrefix(TotalsName);
    const size_t detail = TextSearch::FindFrom(page, prefix);
    if (detail == 0)
        return true;
    std::string grid;
    const size_t attackEnd = GridAt(page, detail - 1, grid);
    if (attackEnd == 0)
        return true;
    ReadGrid(grid);
    const size_t width = GridLines.empty() ? 0 : GridLines[0].size();
    // Only columns with at least one zone flag become attack rounds, so blank columns drop out.
    for (size_t c = 0; c < width; ++c) {
        const ZoneFlags flags = ColumnFlags(c);
        if (flags[0] || flags[1] || flags[2] || flags[3] || flags[4])
            AttackRounds.push_back(flags);
    }
    // For each pair of consecutive rounds, every zone k of the earlier round adds 1 at
    // AttackAfter[k*5 + z], where z is the lowest zone of the later round. Example: {0,1,0,0,0}
    // then {0,0,1,1,0} adds 1 at index 7.
    for (size_t i = 0; i + 1 < AttackRounds.size(); ++i) {
        const ZoneFlags& e = AttackRounds[i];
        const ZoneFlags& f = AttackRounds[i + 1];
        int z = -1;
        for (int k = 0; k < 5 && z < 0; ++k)
            if (f[k])
                z = k;
        if (z < 0)
            continue;
        for (int k = 0; k < 5; ++k)
            if (e[k])
                AttackAfter[k * 5 + z] += 1;
    }

    // The block grid: the next section of the same fighter.
    const size_t next = TextSearch::FindFrom(page, prefix, attackEnd);
    if (next == 0)
        return true;
    if (GridAt(page, next - 1, grid) == 0)
        return true;
    ReadGrid(grid);
    const size_t blockWidth = GridLines.empty() ? 0 : GridLines[0].size();
    // Unlike the attack grid, every column is kept, blank ones included.
    for (size_t c = 0; c < blockWidth; ++c)
        BlockRounds.push_back(ColumnFlags(c));
    return true;
}

}  // namespace qv
