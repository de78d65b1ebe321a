/*
 * Runs one analysis as a chain of asynchronous steps. Start fetches the character's short info,
 * and CharacterFound builds the list-page addresses. The single CLoadUrlList then feeds each list
 * page to ListPage and calls ListsDone, which restarts the same loader on the collected log pages
 * for LogPage and LogsDone. run_ is captured by the info callback and copied into loaderRun_
 * whenever the loader starts, so answers that belong to an earlier Start are dropped, and stop_
 * drops them after Stop. Progress and results reach the page only as script strings sent through
 * the view.
 */
#include "battles/CLogAnalyzer.h"

#include <algorithm>
#include <cstdio>

#include "battles/ILogAnalyzerView.h"
#include "core/Cp1251.h"
#include "model/ScriptText.h"
#include "core/text/TextReplace.h"
#include "core/text/TextSearch.h"
#include "core/text/TextSplit.h"

namespace qv {

namespace {

// Converts UTF-8 literals to Windows-1251 so they can be joined with game text.
std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }

// "capitalcity.arenagame.com" from "http://CapitalCity.arenagame.com/", upper-cased.
std::string HostKey(std::string text)
{
    if (text.rfind("http://", 0) == 0)
        text.erase(0, 7);
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return Cp1251::Upper(text);
}

// The logins of one side: items 0, 5, 10, ... without double quotes.
std::vector<std::string> SideLogins(const std::string& side)
{
    std::vector<std::string> items;
    TextSplit::SplitAny(side, ",", items);
    std::vector<std::string> logins;
    // Every fifth item is taken as a login, starting at item 0. For example,
    // "\"bob\",1,2,3,4,\"ann\"" gives bob and ann.
    for (size_t i = 0; i < items.size(); i += 5)
        logins.push_back(TextReplace::ReplaceAll(items[i], "\"", ""));
    return logins;
}

}  // namespace

CLogAnalyzer::CLogAnalyzer(ILogAnalyzerView& view, MainThreadPoster& poster, TimerFactory& timers)
    : view_(view), loader_(poster, timers)
{
    // Set once: the loader may be inside one of them when the next loading starts.
    loader_.OnItem = [this](const std::string& text, int index) {
        // Drops a page that belongs to an earlier run or arrives after Stop. The current state
        // decides whether it is a list page or a log page.
        if (loaderRun_ != run_ || stop_)
            return;
        if (state_ == State::LoadingLists)
            ListPage(text, index);
        else if (state_ == State::LoadingLogs)
            LogPage(text, index);
    };
    loader_.OnDone = [this](CLoadUrlList&) {
        if (loaderRun_ != run_ || stop_)
            return;
        if (state_ == State::LoadingLists)
            ListsDone();
        else if (state_ == State::LoadingLogs)
            LogsDone();
    };
}

CLogAnalyzer::~CLogAnalyzer()
{
    // Both handlers capture this, so they are emptied before the loader member is destroyed.
    loader_.OnItem = nullptr;
    loader_.OnDone = nullptr;
}

pugi::xml_node CLogAnalyzer::Cities() const
{
    return cities_;
}

const std::vector<std::string>& CLogAnalyzer::Bots() const
{
    return bots_;
}

void CLogAnalyzer::Report(const std::string& text)
{
    view_.RunScript("progress.SetText(\"<br/>" + JsHtmlEscape(text) + "\")");
}

void CLogAnalyzer::Fail(const std::string& text)
{
    view_.RunScript("Analyzer.Fail(\"" + JsHtmlEscape(text) + "\")");
    // The collected lists are kept; only the state returns to Idle.
    state_ = State::Idle;
}

void CLogAnalyzer::SetLogin(const std::string& login)
{
    view_.RunScript("Analyzer.setLogin(\"" + JsEscape(login) + "\");");
}

void CLogAnalyzer::Start(const std::string& login, int days, bool botFilter, int maximum)
{
    // Examples: days 0 becomes 1, days 30 becomes 10, and maximum 500 becomes 100.
    days_ = std::clamp(days, 1, 10);
    maximum_ = std::clamp(maximum, 1, 100);
    botFilter_ = botFilter;
    stop_ = false;
    // run_ is raised before the loader stops, so any info or page answer still in flight is stale.
    ++run_;
    login_ = login;
    loader_.Stop();
    listPages_.clear();
    listHosts_.clear();
    logPages_.clear();
    displayEntries_.clear();
    state_ = State::FindingCharacter;
    Report(W("Поиск персонажа ") + login);

    const unsigned run = run_;
    // The weak pointer lets the info callback see that the analyzer was destroyed before the
    // answer came. The run and state checks reject answers of a superseded or stopped run.
    std::weak_ptr<char> alive = alive_;
    CBKUser::FetchShortInfo(login, [this, alive, run](const std::string& text) {
        if (alive.expired() || run != run_ || stop_ || state_ != State::FindingCharacter)
            return;
        CharacterFound(text);
    });
}

void CLogAnalyzer::Stop()
{
    stop_ = true;
    loader_.Stop();
    state_ = State::Idle;
}

void CLogAnalyzer::CharacterFound(const std::string& text)
{
    record_ = CBKUser();
    record_.ParseInfo(text);
    // An empty Login means the info text yielded no character.
    if (record_.Login.empty()) {
        Fail(W("Персонаж не обнаружен!"));
        return;
    }
    Report(W("Загрузка списка логов"));

    const pugi::xml_node cities = Cities();
    const std::string key = HostKey(record_.GameCityUrl);
    pugi::xml_node own;
    for (pugi::xml_node c : cities.children()) {
        // An empty key matches no city, so a record without a city address ends in the
        // unknown-city message.
        if (!key.empty() && HostKey(c.attribute("subHost").value()) == key) {
            own = c;
            break;
        }
    }
    // Goes to Idle without Fail, so the page gets a message box instead of Analyzer.Fail.
    if (!own) {
        view_.ShowMessage("Unknown user city:\r\n" + Cp1251::ToUtf8(record_.GameCityUrl));
        state_ = State::Idle;
        return;
    }

    const std::time_t today = today_ ? today_ : std::time(nullptr);
    for (int d = 0; d < days_; ++d) {
        std::tm day{};
        // Each day steps back 86400 seconds. tm_mon counts from 0, hence the +1, and tm_year % 100
        // gives the two-digit year in the dd_mm_yy date.
        const std::time_t t = today - static_cast<std::time_t>(d) * 86400;
        localtime_r(&t, &day);
        char date[32];
        std::snprintf(date, sizeof date, "%02d_%02d_%02d", day.tm_mday, day.tm_mon + 1,
                      day.tm_year % 100);
        auto add = [&](pugi::xml_node city) {
            const std::string host = city.attribute("subHost").value();
            listPages_.push_back("http://" + host + "/zayavka.pl?logs=" + date + "&filter=" +
                                 login_);
            listHosts_.push_back(host);
        };
        // For each day the own city comes first, then every other city that has a sid attribute,
        // so the pages run day by day.
        add(own);
        for (pugi::xml_node c : cities.children())
            if (c != own && c.attribute("sid"))
                add(c);
    }
    state_ = State::LoadingLists;
    StartLoader(listPages_);
}

void CLogAnalyzer::StartLoader(const std::vector<std::string>& list)
{
    loaderRun_ = run_;
    // The loader gets the vector by address while ListPage inserts into listPages_ and trims it
    // during loading.
    loader_.SetList(&list);
    loader_.Start();
}

std::vector<std::string> CLogAnalyzer::BattlesOfListPage(const std::string& page)
{
    // The block starts at the first call itself, so the first battle is one of them.
    static constexpr std::string_view kOpen = "<SCRIPT>drwcom(";
    std::vector<std::string> battles;
    // FindFrom positions are handled as 1-based with 0 for not found: the code tests for 0 and
    // subtracts 1 before indexing.
    const size_t open = TextSearch::FindFrom(page, kOpen);
    if (open == 0)
        return battles;
    const size_t close = TextSearch::FindFrom(page, "</SCRIPT>", open - 1 + kOpen.size());
    if (close == 0)
        return battles;
    // Skips the 8 characters of "<SCRIPT>" and stops before "</SCRIPT>". For example, open 11 and
    // close 61 give bytes 18 ... 59, a length of 42.
    const std::string block = page.substr(open - 1 + 8, close - open - 8);
    // Each text between "drwcom(" and ");" becomes one battle string.
    TextSearch::CollectBetween(block, "drwcom(", ");", battles, true);
    return battles;
}

std::string CLogAnalyzer::NextPageAddress(const std::string& current, const std::string& page)
{
    const size_t link = TextSearch::FindFrom(page, "<TD align=right><A HREF=\"zayavka.pl");
    if (link == 0)
        return {};
    static const std::string end = "\">" + W("следующая страница »»") + "</A>&nbsp;</TD>";
    // The value is searched only from the link onward, between "&from=" and the next-page link
    // text.
    const std::string value = TextSearch::TextBetween(page.substr(link - 1), "&from=", end);
    if (value.empty())
        return {};
    const size_t own = current.find("&from=");
    // The current address is cut at its own "&from=", dropping everything after it, and the new
    // value is appended. For example, "...filter=bob&from=2" with value 3 becomes
    // "...filter=bob&from=3".
    return (own == std::string::npos ? current : current.substr(0, own)) + "&from=" + value;
}

bool CLogAnalyzer::IsBotBattle(const std::string& battle, const std::string& login) const
{
    std::vector<std::string> pieces;
    // At most 7 pieces are taken, so the seventh keeps the remaining text, which holds both sides
    // separated by "|".
    TextSplit::SplitAny(battle, ",", pieces, 7);
    if (pieces.size() < 7)
        return false;
    std::vector<std::string> sides;
    TextSplit::SplitAny(pieces[6], "|", sides, 2);
    if (sides.size() < 2)
        return false;
    const std::vector<std::string> a = SideLogins(sides[0]);
    const std::vector<std::string> b = SideLogins(sides[1]);
    const std::vector<std::string>& bots = Bots();
    auto has = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    auto anyBot = [&](const std::vector<std::string>& side) {
        return std::any_of(side.begin(), side.end(),
                           [&](const std::string& n) { return has(bots, n); });
    };
    // The battle counts only when the login is on one side and some bot is on the other. Bots on
    // the login's own side alone do not count.
    return (has(a, login) && anyBot(b)) || (has(b, login) && anyBot(a));
}

void CLogAnalyzer::ListPage(const std::string& text, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= listPages_.size())
        return;
    // Copied by value because the inserts below may reallocate listPages_, and address is still
    // used afterwards.
    const std::string address = listPages_[static_cast<size_t>(index)];
    const std::string host = listHosts_[static_cast<size_t>(index)];
    // Computed before the loop, so a run that has already reached the maximum adds nothing from
    // this page.
    bool full = static_cast<int>(logPages_.size()) >= maximum_;
    for (const std::string& battle : BattlesOfListPage(text)) {
        if (full)
            break;
        if (botFilter_ && IsBotBattle(battle, login_))
            continue;
        std::vector<std::string> pieces;
        TextSplit::SplitAny(battle, ",", pieces, 7);
        // The battle id is the second comma piece; a battle with fewer pieces gets an empty id.
        const std::string id = pieces.size() > 1 ? pieces[1] : std::string();
        logPages_.push_back("http://" + host + "/logs.pl?log=" + id + "&analiz2=" +
                            W("Статистика") + "&pp=all");
        displayEntries_.push_back("drwcom('" + host + "'," + battle + ");");
        full = static_cast<int>(logPages_.size()) >= maximum_;
    }
    if (full) {
        // Enough logs: no further list page is loaded.
        listPages_.resize(static_cast<size_t>(index) + 1);
        listHosts_.resize(static_cast<size_t>(index) + 1);
    } else {
        const std::string next = NextPageAddress(address, text);
        // A page that links to a page already listed would make the loader go round forever.
        if (!next.empty() &&
            std::find(listPages_.begin(), listPages_.end(), next) == listPages_.end()) {
            // The next page is placed right after the current one, ahead of the remaining cities'
            // pages.
            listPages_.insert(listPages_.begin() + index + 1, next);
            listHosts_.insert(listHosts_.begin() + index + 1, host);
        }
    }
    Report(address);
}

void CLogAnalyzer::ListsDone()
{
    Report(W("Загрузка списка логов завершена"));
    if (logPages_.empty()) {
        Fail(W("У персонаожа поединков не обнаружено!"));
        return;
    }
    std::string script = "LogArr = new Array();";
    for (const std::string& entry : displayEntries_)
        script += entry;
    script += "LogDiv.SetText();LogDiv.Show();";
    view_.RunScript(script);
    // Statistics are reset before the log pages load, so only this run's battles are summed.
    stats_.Clear();
    stats_.Login = login_;
    state_ = State::LoadingLogs;
    StartLoader(logPages_);
}

void CLogAnalyzer::LogPage(const std::string& text, int index)
{
    if (index >= 0 && static_cast<size_t>(index) < logPages_.size())
        Report(logPages_[static_cast<size_t>(index)]);
    // Every page that arrives is added to the statistics, even when its index is out of range.
    stats_.AddBattle(text);
}

void CLogAnalyzer::LogsDone()
{
    Report(W("Загрузка логов завершена"));
    view_.RunScript("Analyzer.analyzeComplete(" + stats_.SummaryText() + ");");
    state_ = State::Done;
}

}  // namespace qv
