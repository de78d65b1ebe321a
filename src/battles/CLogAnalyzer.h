#pragma once
// The log analyzer: finds a character, collects its recent battles from the game's battle
// lists (the character's city and every other city with a "sid", for the last few days, with
// the lists' next pages), loads each battle's statistics page and hands the summary to the
// analyzer page. The page drives it through Start / Stop / SetLogin and hears back through
// "progress.SetText", "Analyzer.Fail", "LogArr"/"LogDiv" and "Analyzer.analyzeComplete".
//
// States: Idle -> FindingCharacter -> LoadingLists -> LoadingLogs -> Done; Stop or a failure
// returns to Idle. Texts are Windows-1251 game text unless marked.

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "battles/CStatsAnalyzer.h"
#include "core/MainThreadPoster.h"
#include "core/Timer.h"
#include "model/CBKUser.h"
#include "transfers/CLoadUrlList.h"

namespace qv {

class ILogAnalyzerView;

class CLogAnalyzer {
public:
    enum class State { Idle, FindingCharacter, LoadingLists, LoadingLogs, Done };

    CLogAnalyzer(ILogAnalyzerView& view, MainThreadPoster& poster, TimerFactory& timers);
    ~CLogAnalyzer();
    CLogAnalyzer(const CLogAnalyzer&) = delete;
    CLogAnalyzer& operator=(const CLogAnalyzer&) = delete;

    // From the page: days are clamped to 1 ... 10, the maximum to 1 ... 100.
    void Start(const std::string& login, int days, bool botFilter, int maximum);
    void Stop();
    void SetLogin(const std::string& login);

    State GetState() const { return state_; }
    // A list or log download is under way.
    bool Busy() const { return loader_.Busy(); }
    int Days() const { return days_; }
    int Maximum() const { return maximum_; }
    const CBKUser& Record() const { return record_; }
    const std::vector<std::string>& ListPages() const { return listPages_; }
    const std::vector<std::string>& LogPages() const { return logPages_; }
    const std::vector<std::string>& DisplayEntries() const { return displayEntries_; }
    const CStatsAnalyzer& Stats() const { return stats_; }

    // The cities table and the bot names (the data module's, handed in by the window that owns
    // the analyser); none until set.
    void SetCities(pugi::xml_node cities) { cities_ = cities; }
    void SetBots(std::vector<std::string> bots) { bots_ = std::move(bots); }
    // The day the list dates count back from (default: now).
    void SetToday(std::time_t today) { today_ = today; }

    // ---- the rules, for tests ----
    // The battles (drwcom argument lists) of a list page.
    static std::vector<std::string> BattlesOfListPage(const std::string& page);
    // The address of the list's next page, or "" when the page has no next-page link.
    static std::string NextPageAddress(const std::string& current, const std::string& page);
    // Whether a battle is one of the login against bots.
    bool IsBotBattle(const std::string& battle, const std::string& login) const;

private:
    void Report(const std::string& text);
    void Fail(const std::string& text);
    void CharacterFound(const std::string& text);
    void ListPage(const std::string& text, int index);
    void ListsDone();
    void LogPage(const std::string& text, int index);
    void LogsDone();
    void StartLoader(const std::vector<std::string>& list);
    pugi::xml_node Cities() const;
    const std::vector<std::string>& Bots() const;

    ILogAnalyzerView& view_;
    CLoadUrlList loader_;
    State state_ = State::Idle;
    bool stop_ = false;
    unsigned run_ = 0;  // a new Start makes late answers of the previous run stale
    unsigned loaderRun_ = 0;  // the run the list loader works for
    std::string login_;
    int days_ = 1;
    int maximum_ = 1;
    bool botFilter_ = false;
    CBKUser record_;
    std::vector<std::string> listPages_;
    std::vector<std::string> listHosts_;  // the city host of each list page
    std::vector<std::string> logPages_;
    std::vector<std::string> displayEntries_;
    CStatsAnalyzer stats_;
    pugi::xml_node cities_;
    std::vector<std::string> bots_;
    std::time_t today_ = 0;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace qv
