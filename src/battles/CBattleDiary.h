#pragma once
// The diary of the user's battles, "daylogs/battles.xml" below the program folder:
// year / month / day elements holding one "battle" element per battle with the attributes
// pers, id (the log id: Unix seconds, a point, more text), city, damage, hp, expa and win
// ("-" while running, "yes" won, else the outcome text given at the end).
//
// The main window records a battle when it starts and completes it when it ends; the battles
// window shows the tree, the rows of a day and the totals of a node. Texts handed in are
// Windows-1251 game text; the document holds UTF-8 and the file windows-1251.
//
// A page may record in a loop, and the diary holds years of battles: a change is not written
// by rewriting the file but appended to the journal "daylogs/battles.xml.journal" beside it
// (and on the disk when Record returns). The journal is folded into the diary (the diary
// written whole, the journal emptied) when it passes kFoldBytes, by Save() at exit, and at
// Open() after it replayed what a crash left in it. Replaying is idempotent, so a crash between
// writing the diary and emptying the journal adds nothing twice.

#include <ctime>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "battles/CDiaryJournal.h"
#include "core/CXMLWraper.h"

namespace qv {

class CBattleDiary {
public:
    static constexpr const char* kFileName = "daylogs/battles.xml";
    static constexpr const char* kJournalSuffix = ".journal";
    // Journal size past which the next change folds it into the diary.
    static constexpr size_t kFoldBytes = 1 << 20;

    struct Totals {
        long long damage = 0;
        long long hp = 0;
        int wins = 0;
        int losses = 0;
        long long expa = 0;
    };
    struct Row {
        pugi::xml_node battle;
        std::string caption;  // "dd.mm.yyyy hh:mm" of the log id's time (local)
        int city = 0;
        std::string damage, hp, expa;  // as stored (UTF-8)
        int state = 0;                 // 2 won, 1 lost ("no"), 0 otherwise
    };

    // Opens (creating when missing) the diary below programFolder, replays its journal and
    // opens the journal for the changes to come.
    bool Open(const std::string& programFolder);
    // Writes the diary atomically and empties the journal; false when it could not be written
    // (the journal then keeps the changes).
    bool Save();
    // The journal's file name ("" before Open) and how many changes Open replayed from it.
    std::string JournalPath() const;
    size_t Replayed() const { return replayed_; }

    // With a log id: adds a battle (in the city of that number) and makes it the battle in
    // progress; an id that is not a number adds nothing (a negative experience, the experience a
    // loss cost, is stored without its sign). With an empty id: completes the battle in progress
    // ("yes" when its expa is above 0 and was not a loss's, else outcome) and ends it.
    void Record(const std::string& pers, const std::string& logId, const std::string& damage,
                const std::string& hp, const std::string& expa, const std::string& outcome,
                int cityNumber);

    pugi::xml_node Root() { return holder_.root; }
    pugi::xml_node InProgress() const { return inProgress_; }
    CXMLWraper& Holder() { return holder_; }

    // Sums over every battle below node (a year, a month, a day or the root).
    static Totals TotalsOf(pugi::xml_node node);
    // The rows of a day element.
    static std::vector<Row> RowsOf(pugi::xml_node day);
    // "http://HOST/logs.pl?log=ID" and "http://HOST/logs.pl?analiz=ID" of a battle.
    static std::string LogAddress(pugi::xml_node battle, const std::string& cityHost);
    static std::string AnalysisAddress(pugi::xml_node battle, const std::string& cityHost);
    // The local time of a log id's seconds; false when the id does not start with a number.
    static bool LogTime(const std::string& logId, std::tm& local);

private:
    // The journal's changes: a battle added under year/month/day (UTF-8 fields as stored), and
    // the outcome of a battle given by its id and character.
    pugi::xml_node AddBattle(const std::string& year, const std::string& month, const std::string& day,
                             const std::string& pers, const std::string& id, const std::string& city,
                             const std::string& damage, const std::string& hp, const std::string& expa);
    void Replay(const std::vector<std::string>& change);
    void Journal(const std::vector<std::string>& change);

    CXMLWraper holder_;
    pugi::xml_node inProgress_;
    bool inProgressLostExperience_ = false;  // its experience came negative: a loss
    CDiaryJournal journal_;
    size_t replayed_ = 0;
};

}  // namespace qv
