#pragma once
// The battles of the demo game: the lists of a character's finished battles by day and the
// log and statistics pages of each battle. Battles are made up on demand from the names and
// the date, the same way every time, and remembered so that a list and the logs it links to
// agree. All texts are Windows-1251 bytes.

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace qvdemo {

class GameWorld;

class BattleLogs {
public:
    static constexpr int kPerPage = 5;

    explicit BattleLogs(const GameWorld& world) : world_(world) {}

    // The drwcom calls of one list page ("<SCRIPT>drwcom(...);...</SCRIPT>", empty when the
    // page has no battles) for the battles of `login` on the day `date` ("dd_mm_yy"; anything
    // else means today), starting with battle number `from`.
    std::string ListScript(const std::string& login, const std::string& date, int from);
    // The day a list is for, written "dd_mm_yy" (today for a text that is not such a date).
    static std::string DateText(const std::string& date);
    // Whether a list page has a following page.
    bool HasNextPage(const std::string& login, const std::string& date, int from);

    // The statistics block of a battle (fighters' grids and the "Суммарно" table); for an
    // unknown id a battle is made up from the id itself.
    std::string StatsBlock(const std::string& logId);
    // The exchanges of a battle as log lines.
    std::string LogBlock(const std::string& logId);

private:
    struct Fighter {
        std::string login;
        std::uint32_t id = 0;
        int level = 0;
        std::string align;
        std::string klan;
        int hpMax = 0;
        bool bot = false;
    };
    struct Battle {
        std::string logId;
        std::time_t start = 0;
        std::vector<Fighter> sides[2];
        int winner = 0;
        std::uint32_t seed = 0;
    };

    std::vector<Battle>& DayBattles(const std::string& login, const std::string& date);
    Battle BattleOf(const std::string& logId) const;
    Fighter FighterOf(const std::string& login) const;
    static std::string DrwflCall(const Fighter& f);

    const GameWorld& world_;
    std::map<std::string, std::vector<Battle>> days_;  // login + '\n' + date
    std::map<std::string, Battle> byId_;
};

}  // namespace qvdemo
