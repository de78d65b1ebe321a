/*
 * Makes up a character's finished battles, their list pages, their statistics and their logs, all
 * from hashes of the login, the date and the log id, so the same request always gives the same
 * page. DayBattles builds a day's battles once and stores them both by day key and by log id.
 * BattleOf looks an id up there, so a log opened from a list shows the fighters that list named.
 * StatsBlock and LogBlock replay their numbers from the battle's seed through Dice, whose output
 * depends on the exact order of the Roll calls.
 */
#include "BattleLogs.h"

#include <cstdio>

#include "GameWorld.h"
#include "UrlText.h"

namespace qvdemo {

namespace {

// Folds each byte into a 32-bit value by xor, then multiply, wrapping on overflow. It is
// deterministic, so keys and seeds repeat from run to run.
std::uint32_t Hash(const std::string& text, std::uint32_t h = 2166136261u) {
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// A small deterministic generator so that a battle looks the same on every request.
class Dice {
public:
    // A zero state would stay zero through every xorshift step, so a zero seed becomes 1.
    explicit Dice(std::uint32_t seed) : state_(seed ? seed : 1) {}
    // Returns 0..n-1, and n must be positive. Each call advances the state, so adding, removing or
    // reordering a call changes every later number.
    int Roll(int n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<int>(state_ % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t state_;
};

// Returns midnight of the given day: "05_03_24" becomes 5 March 2024, since tm_year counts from
// 1900 and 100 + 24 = 124. Text that is not eight characters in that form, or that has a day or
// month out of range, means today's midnight.
std::time_t DayStart(const std::string& date) {
    std::tm tm{};
    int d = 0, m = 0, y = 0;
    if (date.size() == 8 && std::sscanf(date.c_str(), "%2d_%2d_%2d", &d, &m, &y) == 3 && d >= 1 && d <= 31 &&
        m >= 1 && m <= 12) {
        tm.tm_mday = d;
        tm.tm_mon = m - 1;
        tm.tm_year = 100 + y;
    } else {
        std::time_t now = std::time(nullptr);
        localtime_r(&now, &tm);
        tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    }
    // Lets mktime work out daylight saving. mktime also normalises days the month lacks, so
    // 31_04_24 becomes 1 May.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::string DayText(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[48];
    // Writes the same dd_mm_yy form that DayStart reads.
    std::snprintf(buf, sizeof buf, "%02d_%02d_%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100);
    return buf;
}

std::string Clock(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
    return buf;
}

}  // namespace

// Goes through DayStart and back, so invalid text returns today's date.
std::string BattleLogs::DateText(const std::string& date) { return DayText(DayStart(date)); }

BattleLogs::Fighter BattleLogs::FighterOf(const std::string& login) const {
    Fighter f;
    f.login = login;
    // Known characters keep their own id, level, align, clan, HP and bot flag.
    if (const GameCharacter* c = world_.Find(login)) {
        f.id = c->id;
        f.level = c->level;
        f.align = c->align;
        f.klan = c->klan;
        f.hpMax = c->hpMax;
        f.bot = c->bot;
    } else {
        // Unknown logins get a stable id in 2000000..2899999 from their hash. They also get fixed
        // level 8, align "0", 360 HP and an empty clan.
        f.id = 2000000 + Hash(login) % 900000;
        f.level = 8;
        f.align = "0";
        f.hpMax = 360;
    }
    return f;
}

std::vector<BattleLogs::Battle>& BattleLogs::DayBattles(const std::string& login, const std::string& date) {
    const std::time_t day = DayStart(date);
    // One entry per login and day start, with the day written as its time_t number.
    const std::string key = login + '\n' + std::to_string(day);
    auto it = days_.find(key);
    if (it != days_.end()) return it->second;
    // At 2000 cached days both maps are cleared together, so byId_ never holds battles whose day
    // list is gone.
    if (days_.size() >= 2000) {
        // Battles are made up the same way again when asked, so forgetting them is harmless.
        days_.clear();
        byId_.clear();
    }

    std::vector<Battle> battles;
    // Seeded by the key, so a given login and day always get the same count, times and opponents.
    Dice dice(Hash(key));
    const int count = 6 + dice.Roll(4);  // 6..9: always more than one page
    const auto& residents = world_.Residents();
    for (int i = 0; i < count; ++i) {
        Battle b;
        // Battles start after 10:00, 47 minutes apart plus up to 599 seconds each, so the list
        // stays in time order.
        b.start = day + 10 * 3600 + i * 47 * 60 + dice.Roll(600);
        b.seed = Hash(key + std::to_string(i));
        // The id begins with the start time, which BattleOf reads back for ids it does not know.
        // For example, start 1700000000 with rolls 2345 and 4 gives "1700000000.33455".
        b.logId = std::to_string(b.start) + "." + std::to_string(1000 + dice.Roll(8000)) +
                  std::to_string(1 + dice.Roll(9));
        b.sides[0].push_back(FighterOf(login));
        if (i % 3 == 2) {
            // Every third battle is a sparring round against the gate guard (a bot).
            for (const auto& r : residents)
                if (r.bot) b.sides[1].push_back(FighterOf(r.login));
        }
        // Also taken when no resident is a bot. Even-numbered battles get one pick and
        // odd-numbered ones up to two, starting at a random resident. Bots, the character itself
        // and repeats are skipped, so a pick can add nobody.
        if (b.sides[1].empty()) {
            const int n = static_cast<int>(residents.size());
            for (int k = 0; k < 1 + (i % 2); ++k) {
                // residents must not be empty for this modulo.
                const GameCharacter& r = residents[static_cast<size_t>((dice.Roll(n) + k) % n)];
                if (r.bot || r.login == login) continue;
                bool twice = false;
                for (const Fighter& f : b.sides[1]) twice = twice || f.login == r.login;
                if (!twice) b.sides[1].push_back(FighterOf(r.login));
            }
            // If every pick was skipped, the first resident other than the character is the
            // opponent. This needs at least two residents.
            if (b.sides[1].empty()) b.sides[1].push_back(FighterOf(residents[0].login == login ? residents[1].login
                                                                                              : residents[0].login));
        }
        // Side 1 wins one battle in three.
        b.winner = dice.Roll(3) == 0 ? 1 : 0;
        // Also stored by id, so that opening a log link finds these same fighters.
        byId_[b.logId] = b;
        battles.push_back(std::move(b));
    }
    return days_.emplace(key, std::move(battles)).first->second;
}

BattleLogs::Battle BattleLogs::BattleOf(const std::string& logId) const {
    auto it = byId_.find(logId);
    if (it != byId_.end()) return it->second;
    // An id nobody listed: make up a fight between two residents.
    Battle b;
    b.logId = logId;
    b.seed = Hash(logId);
    // atoll stops at the dot, so the start time is the id's leading number.
    b.start = static_cast<std::time_t>(std::atoll(logId.c_str()));
    const auto& residents = world_.Residents();
    Dice dice(b.seed);
    // Both fighters come from the first size - 1 residents. With 4 residents, a is 0..2 and the
    // opponent is (a + 1) % 3, so a = 2 meets resident 0.
    size_t a = static_cast<size_t>(dice.Roll(static_cast<int>(residents.size()) - 1));
    b.sides[0].push_back(FighterOf(residents[a].login));
    b.sides[1].push_back(FighterOf(residents[(a + 1) % (residents.size() - 1)].login));
    b.winner = dice.Roll(2);
    return b;
}

std::string BattleLogs::ListScript(const std::string& login, const std::string& date, int from) {
    auto& battles = DayBattles(login, date);
    // A negative start is clamped to 0, and a start past the end gives no calls.
    if (from < 0) from = 0;
    std::string out;
    for (int i = from; i < static_cast<int>(battles.size()) && i < from + kPerPage; ++i) {
        const Battle& b = battles[static_cast<size_t>(i)];
        // drwcom(time, log id, type, timeout, winner side, fighters per side, fighters...):
        // each fighter is "login",level,align,"klan",hp; the first fighter of the second side
        // carries a leading '|'.
        // Type: 0 a duel, 1 a group battle.
        const int type = b.sides[0].size() + b.sides[1].size() > 2 ? 1 : 0;
        // The log id goes in unquoted, as a number, and 3 is the fixed timeout field.
        std::string call = "drwcom('" + Clock(b.start) + "'," + b.logId + "," + std::to_string(type) + ",3," +
                           std::to_string(b.winner) + "," +
                           std::to_string(b.sides[0].size()) + ",";
        bool first = true;
        for (int s = 0; s < 2; ++s) {
            bool lead = true;
            for (const Fighter& f : b.sides[s]) {
                if (!first) call += ",";
                first = false;
                call += "\"" + std::string(s == 1 && lead ? "|" : "") + f.login + "\"," + std::to_string(f.level) +
                        "," + f.align + ",\"" + f.klan + "\"," + std::to_string(f.hpMax);
                lead = false;
            }
        }
        call += ");\n";
        out += call;
    }
    // A page with no battles returns empty text, not an empty script element.
    if (out.empty()) return {};
    return "<SCRIPT>" + out + "</SCRIPT>";
}

bool BattleLogs::HasNextPage(const std::string& login, const std::string& date, int from) {
    // With 7 battles, from 0 has a next page because 5 < 7, while from 5 does not because 10 < 7
    // is false.
    return from + kPerPage < static_cast<int>(DayBattles(login, date).size());
}

std::string BattleLogs::DrwflCall(const Fighter& f) {
    // The level is passed as a quoted string here, unlike the bare number drwcom gets.
    return "<SCRIPT>drwfl(\"" + f.login + "\"," + std::to_string(f.id) + ",\"" + std::to_string(f.level) + "\",\"" +
           f.align + "\",\"" + f.klan + "\")</SCRIPT>";
}

std::string BattleLogs::StatsBlock(const std::string& logId) {
    const Battle b = BattleOf(logId);
    // Uses the battle's own seed, so the statistics come out the same on every request.
    Dice dice(b.seed);
    const int exchanges = 3 + dice.Roll(6);
    // 3..8 exchanges of 20..59 seconds each.
    const int seconds = exchanges * (20 + dice.Roll(40));
    char duration[64];
    // Written as minutes and tenths: 150 seconds gives 2 minutes and 30 / 6 = 5 tenths, shown as
    // 2.5.
    std::snprintf(duration, sizeof duration, "%d.%d", seconds / 60, (seconds % 60) / 6);

    std::string details = "<TABLE border=0 cellspacing=4>\n";
    std::string totals;
    for (int s = 0; s < 2; ++s) {
        for (const Fighter& f : b.sides[s]) {
            // Attack grid: one zone per exchange. Block grid: two neighbouring zones.
            std::string attack[5], block[5];
            int hits = 0;
            for (int e = 0; e < exchanges; ++e) {
                // Each exchange rolls an attack zone 0..4, a hit two times in three, and a block
                // pair starting at 0..3, so bz + 1 stays within the five zones.
                int z = dice.Roll(5);
                bool hit = dice.Roll(3) != 0;
                hits += hit ? 1 : 0;
                int bz = dice.Roll(4);
                for (int k = 0; k < 5; ++k) {
                    attack[k] += k == z ? (hit ? "<font color=red>X</font>" : "X") : " ";
                    block[k] += (k == bz || k == bz + 1) ? "&bull;" : " ";
                }
            }
            std::string a, bl;
            // Each grid row is one zone and each column one exchange, and the rows are joined with
            // <BR>.
            for (int k = 0; k < 5; ++k) {
                a += (k ? "<BR>" : "") + attack[k];
                bl += (k ? "<BR>" : "") + block[k];
            }
            // The grids end right at the cell's end: readers take everything up to "</TD>".
            details += "<TR><TD valign=top>" + DrwflCall(f) + W(" — удары") + "<pre><b>" + a + "</TD>\n" +
                       "<TD valign=top>" + DrwflCall(f) + W(" — блоки") + "<pre><b>" + bl + "</TD></TR>\n";

            // Every fighter on the winning side counts as a winner.
            const bool won = s == b.winner;
            // A winner keeps a third of max HP plus up to a half more, so 360 HP leaves 120..300.
            // A loser ends at 0.
            const int hpLeft = won ? f.hpMax / 3 + dice.Roll(f.hpMax / 2 + 1) : 0;
            const int krit = dice.Roll(hits + 1);
            const int dodged = dice.Roll(4), blocked = dice.Roll(5);
            const int damage = hits * (15 + dice.Roll(20));
            const int taken = f.hpMax - hpLeft;
            const std::string hp = hpLeft > 0 ? std::to_string(hpLeft) + "/" + std::to_string(f.hpMax)
                                              : "<font color=red>0</font>/" + std::to_string(f.hpMax);
            // Experience is a quarter of the damage dealt, and only winners get it.
            totals += "<TR><TD>" + DrwflCall(f) + " [" + hp + "]</TD><TD align=center>" + W("Всего [") +
                      (won ? "1/0" : "0/1") + "]</TD><TD align=center>" + std::to_string(exchanges) +
                      "</TD><TD align=center>" + std::to_string(hits) + "(<FONT COLOR=red>" + std::to_string(krit) +
                      "</FONT>)</TD><TD align=center>" + std::to_string(hits) + "/" + std::to_string(dodged) + "/" +
                      std::to_string(blocked) + "</TD><TD align=center>" + std::to_string(damage) + "/<small>" +
                      std::to_string(hits) + "</small></TD><TD align=center>" + std::to_string(taken) +
                      "</TD><TD align=center>" + std::to_string(won ? damage / 4 : 0) + "</TD></TR>\n";
        }
    }
    details += "</TABLE>\n";
    std::string head = W("<H3>Статистика поединка</H3>\nПродолжительность боя: ") + duration + W(" мин.<BR>\n");
    std::string table = W("<H4>Суммарно</H4>\n<TABLE border=1 cellspacing=0 cellpadding=3>\n"
                          "<TR><TD>Персонаж [HP]</TD><TD>Итог</TD><TD>Размен</TD><TD>Удары (крит.)</TD>"
                          "<TD>Попал/Увернулся/Блок</TD><TD>Урон/удары</TD><TD>Получено</TD><TD>Опыт</TD></TR>\n") +
                        totals + "</TABLE>\n";
    return head + details + table;
}

std::string BattleLogs::LogBlock(const std::string& logId) {
    const Battle b = BattleOf(logId);
    // The seed is altered so that the log draws a different sequence from the statistics of the
    // same battle.
    Dice dice(b.seed ^ 0x5bd1e995u);
    std::string out;
    std::time_t t = b.start;
    // Only the first fighter of each side appears in the log. The code that makes battles puts at
    // least one fighter on each side.
    const Fighter& a = b.sides[0].front();
    const Fighter& d = b.sides[1].front();
    int hpA = a.hpMax, hpD = d.hpMax;
    static const char* zones[5] = {"в голову", "в грудь", "в живот", "в пояс", "по ногам"};
    // Up to six strikes, alternating with side 0 first, stopping as soon as either first fighter
    // reaches 0 HP.
    for (int round = 0; round < 6 && hpA > 0 && hpD > 0; ++round) {
        // Each strike comes 20..49 seconds after the previous one.
        t += 20 + dice.Roll(30);
        const bool aStrikes = round % 2 == 0;
        const Fighter& hitter = aStrikes ? a : d;
        const Fighter& target = aStrikes ? d : a;
        int& hp = aStrikes ? hpD : hpA;
        const int dmg = 10 + dice.Roll(40);
        // Damage is 10..49, and HP is clamped at 0.
        hp = hp > dmg ? hp - dmg : 0;
        out += "<span class=date>" + Clock(t) + "</span> <span class=" + (aStrikes ? "B1" : "B2") + ">" + hitter.login +
               "</span> " + W("ударил ") + W(zones[dice.Roll(5)]) + " <span class=" + (aStrikes ? "B2" : "B1") + ">" +
               target.login + "</span> <b>-" + std::to_string(dmg) + "</b> [" + std::to_string(hp) + "/" +
               std::to_string(target.hpMax) + "]<BR>\n";
    }
    // The winner line follows b.winner, fixed when the battle was made, and is timed 15 seconds
    // after the last strike.
    const Fighter& winner = b.sides[b.winner].front();
    out += "<span class=date>" + Clock(t + 15) + "</span> " + W("Бой закончен. Победа за ") + "<span class=" +
           (b.winner == 0 ? "B1" : "B2") + ">" + winner.login + "</span>.<BR>\n";
    return out;
}

}  // namespace qvdemo
