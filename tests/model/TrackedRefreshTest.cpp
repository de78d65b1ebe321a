// The tracked characters' refresh: the periodic cycle as a state machine in virtual time, the
// single refresh, the side panel's refresh, and the download over a loopback HTTP server.

#include <gtest/gtest.h>

#include "common/LoopbackHttpServer.h"
#include "core/Cp1251.h"
#include "core/ManualEventLoop.h"
#include "core/MessageBoxes.h"
#include "model/CBKUser.h"
#include "model/CBKUsers.h"
#include "model/CTrackedRefresh.h"
#include "model/INoticeSink.h"
#include "model/RecordingNotices.h"
#include "model/ITrackedView.h"
#include "core/net/HttpSession.h"

namespace qv {
namespace {

std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }

// Records each view call as a short text in call order; Take returns that record and clears it, so
// each step can be checked on its own.
class RecordingView : public ITrackedView {
public:
    void SetStatus(const std::string& t) override { calls.push_back("status " + t); }
    void ShowProgress(int m) override { calls.push_back("show " + std::to_string(m)); }
    void SetProgress(int p) override { calls.push_back("progress " + std::to_string(p)); }
    void HideProgress() override { calls.push_back("hide"); }
    void RowChanged(int i) override { calls.push_back("row " + std::to_string(i)); }
    void RenderList() override { calls.push_back("list"); }
    void RenderPanel() override { calls.push_back("panel"); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    std::vector<std::string> calls;
};

using test::RecordingNotices;

// Downloads that the test finishes by hand, each through the main loop as a worker's end
// notification would arrive.
class HeldDownloads {
public:
    explicit HeldDownloads(ManualEventLoop& loop) : loop_(loop)
    {
        // For the object's lifetime, the short-info download is replaced by one that only queues
        // the login and its completion callback, so each download stays open until Finish.
        previous_ = CBKUser::SetShortInfoFetch(
            [this](const std::string& login, std::function<void(const std::string&)> done) {
                pending.push_back({login, std::move(done)});
            });
    }
    // Puts back the fetch that was installed before, so later tests see it.
    ~HeldDownloads() { CBKUser::SetShortInfoFetch(std::move(previous_)); }
    void Finish(const std::string& text)
    {
        ASSERT_FALSE(pending.empty());
        auto done = std::move(pending.front().second);
        pending.erase(pending.begin());
        // Finish ends the oldest queued download first, and its completion runs from the loop
        // rather than directly, as a worker's end notification would.
        loop_.Post([done = std::move(done), text] { done(text); });
        loop_.RunPending();
    }
    std::vector<std::pair<std::string, std::function<void(const std::string&)>>> pending;

private:
    ManualEventLoop& loop_;
    CBKUser::ShortInfoFetch previous_;
};

std::unique_ptr<CBKUser> Tracked(const std::string& login, int timer, int section = 0)
{
    auto u = std::make_unique<CBKUser>();
    u->Login = login;
    u->TimerEnabled = timer;
    u->Section = section;
    // The old room works as a marker: a room that still reads "old room" after a download shows
    // the record was not updated.
    u->Room = "old room";
    return u;
}

std::string Info(const std::string& login, const std::string& room)
{
    // Builds the CRLF-separated key=value lines that a successful short-info download returns; the
    // level is always 9.
    return "login=" + login + "\r\nlevel=9\r\nroom_name=" + room + "\r\n";
}

TEST(TrackedRefresh, PeriodIsClamped)
{
    ManualEventLoop loop;
    RecordingView view;
    CBKUsers users;
    const struct {
        int setting;
        int minutes;
    } starts[] = {{0, 1}, {-4, 1}, {1, 1}, {2, 2}, {60, 60}, {90, 60}};
    for (const auto& c : starts) {
        int setting = c.setting;
        // The constructor clamps the referenced setting to 1..60 minutes and writes it back: 0 and
        // −4 become 1, 90 becomes 60, and PeriodMs is minutes × 60000.
        CTrackedRefresh r(users, view, loop, setting);
        EXPECT_EQ(setting, c.minutes) << c.setting;
        EXPECT_EQ(r.PeriodMs(), c.minutes * 60000);
    }
    int setting = 5;
    CTrackedRefresh r(users, view, loop, setting);
    const struct {
        const char* text;
        const char* shown;
        int minutes;
    } edits[] = {{"0", "1", 1}, {"90", "60", 60}, {"7", "7", 7}, {"abc", "", 7},
                 {"", "", 7},   {"3.5", "", 7},   {"-2", "1", 1}};
    // SetPeriodText returns the text to show. An integer gives its clamped value, so "-2" gives
    // "1". Anything that is not a whole number, such as "abc", "" or "3.5", gives an empty string
    // and leaves the setting unchanged.
    for (const auto& e : edits) {
        EXPECT_EQ(r.SetPeriodText(e.text), e.shown) << e.text;
        EXPECT_EQ(setting, e.minutes) << e.text;
        EXPECT_EQ(r.PeriodMs(), e.minutes * 60000) << e.text;
    }
}

TEST(TrackedRefresh, NothingToRefreshStopsTheCycle)
{
    ManualEventLoop loop;
    HeldDownloads downloads(loop);
    RecordingView view;
    CBKUsers users;
    users.Add(Tracked("a", 0));
    int setting = 2;
    CTrackedRefresh r(users, view, loop, setting);
    // The only record has its timer off, so the cycle hides the progress at once and leaves the
    // common timer stopped; ten minutes later nothing has been fetched.
    r.RunCycle();
    EXPECT_EQ(view.Take(), std::vector<std::string>{"hide"});
    EXPECT_FALSE(r.CommonTimer().IsActive());
    loop.Advance(10 * 60000);
    EXPECT_TRUE(downloads.pending.empty());
}

TEST(TrackedRefresh, CycleRefreshesOneAtATimeWithPacing)
{
    ManualEventLoop loop;
    HeldDownloads downloads(loop);
    RecordingView view;
    RecordingNotices notices;
    CBKUsers users;
    users.Add(Tracked("a", 1));
    users.Add(Tracked("b", 0));
    users.Add(Tracked("c", 1));
    // With this flag set on a, a's move to another room is shown as a notice when its download
    // ends.
    users.Item(0)->Notify[3] = 1;
    int setting = 2;
    CTrackedRefresh r(users, view, loop, setting);

    // Only the two records with a timer count, so the progress shows 2 steps and the first
    // download is for a.
    r.RunCycle();
    EXPECT_EQ(view.Take(), (std::vector<std::string>{"show 2", "status Загрузка данных персонажа a"}));
    ASSERT_EQ(downloads.pending.size(), 1u);
    EXPECT_EQ(downloads.pending[0].first, "a");

    // Nothing else starts while the first download runs, not even a second cycle.
    loop.Advance(5000);
    r.RunCycle();
    EXPECT_EQ(downloads.pending.size(), 1u);

    downloads.Finish(Info("a", "new room"));
    // A successful download updates the row, then the panel, then the status, then the progress,
    // and keeps the record's own timer setting.
    EXPECT_EQ(view.Take(), (std::vector<std::string>{"row 0", "panel",
                                                     "status Данные персонажа a обновлены.",
                                                     "progress 1"}));
    EXPECT_EQ(users.Item(0)->Room, "new room");
    EXPECT_EQ(users.Item(0)->Level, 9);
    EXPECT_EQ(users.Item(0)->TimerEnabled, 1);
    EXPECT_EQ(notices.notices, std::vector<std::string>{"a\r\nПерешёл в new room"});

    // The next record is fetched only kStepMs after the previous download ended; one millisecond
    // earlier nothing has started.
    loop.Advance(CTrackedRefresh::kStepMs - 1);
    EXPECT_TRUE(downloads.pending.empty());
    loop.Advance(1);
    ASSERT_EQ(downloads.pending.size(), 1u);
    EXPECT_EQ(downloads.pending[0].first, "c");
    EXPECT_EQ(view.Take(), std::vector<std::string>{"status Загрузка данных персонажа c"});

    // A failed download leaves the record as it was and ends the cycle.
    downloads.Finish("");
    EXPECT_EQ(view.Take(),
              (std::vector<std::string>{"status Данные персонажа не обнаружены.", "hide"}));
    EXPECT_EQ(users.Item(2)->Room, "old room");
    EXPECT_EQ(users.Item(2)->Login, "c");
    // When the cycle ends the common timer starts with the period: 2 minutes × 60000 = 120000 ms.
    EXPECT_TRUE(r.CommonTimer().IsActive());
    EXPECT_EQ(r.CommonTimer().Interval(), 120000);

    // The common timer starts the next cycle.
    loop.Advance(120000 - 1);
    EXPECT_TRUE(downloads.pending.empty());
    loop.Advance(1);
    ASSERT_EQ(downloads.pending.size(), 1u);
    EXPECT_EQ(downloads.pending[0].first, "a");
    // Once the next cycle starts the common timer is stopped again, so cycles do not overlap.
    EXPECT_FALSE(r.CommonTimer().IsActive());
}

TEST(TrackedRefresh, ChangesDuringADownloadAreKept)
{
    ManualEventLoop loop;
    HeldDownloads downloads(loop);
    RecordingView view;
    CBKUsers users;
    users.Add(Tracked("a", 1));
    users.Add(Tracked("b", 1));
    users.Add(Tracked("c", 1));
    int setting = 2;
    CTrackedRefresh r(users, view, loop, setting);
    r.RunCycle();
    // While "a" downloads, the user deletes "b", turns a's timer off and moves it.
    users.Delete(1);
    users.Item(0)->TimerEnabled = 0;
    users.Item(0)->Section = 3;
    // The result reaches a wherever it now stands, and only the downloaded fields change; the
    // timer and section set in the meantime remain.
    downloads.Finish(Info("a", "hall"));
    EXPECT_EQ(users.Item(0)->Room, "hall");
    EXPECT_EQ(users.Item(0)->TimerEnabled, 0);
    EXPECT_EQ(users.Item(0)->Section, 3);
    loop.Advance(CTrackedRefresh::kStepMs);
    ASSERT_EQ(downloads.pending.size(), 1u);
    EXPECT_EQ(downloads.pending[0].first, "c");  // "b" is passed over
    downloads.Finish(Info("c", "yard"));
    // After the delete, c sits at index 1, and its result still reaches it.
    EXPECT_EQ(users.Item(1)->Room, "yard");
}

TEST(TrackedRefresh, SingleAndPanelRefresh)
{
    ManualEventLoop loop;
    HeldDownloads downloads(loop);
    RecordingView view;
    MessageBoxCapture boxes;
    CBKUsers users;
    users.Add(Tracked(W("Странник"), 0));
    int setting = 2;
    CTrackedRefresh r(users, view, loop, setting);

    // A single refresh reports its start and end in the status and redraws the list and the panel;
    // it runs even though the record's timer is off.
    r.RefreshOne(W("Странник"));
    downloads.Finish(Info(W("Странник"), "hall"));
    EXPECT_EQ(view.Take(), (std::vector<std::string>{
                               "status Загрузка данных персонажа Странник",
                               "status Загрузка данных персонажа Странник завершена.", "list",
                               "panel"}));
    EXPECT_EQ(users.Item(0)->Room, "hall");
    EXPECT_TRUE(boxes.Boxes().empty());

    r.RefreshOne(W("Странник"));
    // A failed single refresh still ends with a status and a panel redraw, but not a list redraw.
    // It shows one message box and leaves the record unchanged.
    downloads.Finish("");
    EXPECT_EQ(view.Take(), (std::vector<std::string>{
                               "status Загрузка данных персонажа Странник",
                               "status Загрузка данных персонажа Странник завершена.", "panel"}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("Не удаполучить информацию о персонаже."),
              std::string::npos);
    EXPECT_EQ(users.Item(0)->Room, "hall");

    // A panel refresh only redraws the panel on success and shows nothing on failure; a login not
    // in the list starts no download.
    r.RefreshFromPanel(W("Странник"));
    downloads.Finish(Info(W("Странник"), "yard"));
    EXPECT_EQ(view.Take(), std::vector<std::string>{"panel"});
    EXPECT_EQ(users.Item(0)->Room, "yard");
    r.RefreshFromPanel(W("Странник"));
    downloads.Finish("");
    EXPECT_TRUE(view.Take().empty());
    r.RefreshFromPanel("nobody");
    EXPECT_TRUE(downloads.pending.empty());
}

TEST(TrackedRefresh, DownloadEndingAfterTheWindowIsGone)
{
    ManualEventLoop loop;
    HeldDownloads downloads(loop);
    RecordingView view;
    CBKUsers users;
    users.Add(Tracked("a", 1));
    int setting = 2;
    {
        // The refresher is destroyed while its download is still queued; the late result must
        // neither touch the view nor update the record.
        CTrackedRefresh r(users, view, loop, setting);
        r.RunCycle();
    }
    view.Take();
    downloads.Finish(Info("a", "hall"));
    EXPECT_TRUE(view.Take().empty());
    EXPECT_EQ(users.Item(0)->Room, "old room");
}

TEST(TrackedRefresh, DownloadsThroughTheHttpSession)
{
    // The loopback server is used as the HTTP proxy. It answers with character info only for the
    // request whose URL carries that login, percent-encoded, with short=1; every other request
    // gets an empty body.
    qvtest::LoopbackHttpServer server([](const std::string& url) -> std::string {
        if (url.find("login=%D1%F2%F0%E0%ED%ED%E8%EA&short=1") != std::string::npos)
            return Info(W("Странник"), W("Зал воинов"));
        return "";
    });
    HttpSession& session = HttpSession::Open();
    session.SetProxy(true, "127.0.0.1", server.Port());

    ManualEventLoop loop;
    // WorkerFetch runs each download off the main thread and posts its end to the loop, which
    // WaitAndRun waits on for up to 5000 ms; the previous fetch is restored at the end.
    auto previous = CBKUser::SetShortInfoFetch(CBKUser::WorkerFetch(loop));
    RecordingView view;
    CBKUsers users;
    users.Add(Tracked(W("Странник"), 1));
    users.Add(Tracked("nobody", 1));
    int setting = 2;
    CTrackedRefresh r(users, view, loop, setting);
    r.RunCycle();
    ASSERT_TRUE(loop.WaitAndRun(5000));
    EXPECT_EQ(users.Item(0)->Room, W("Зал воинов"));
    // The second record is fetched after the pacing step; its empty answer leaves the room
    // unchanged and ends the cycle with the common timer running.
    loop.Advance(CTrackedRefresh::kStepMs);
    ASSERT_TRUE(loop.WaitAndRun(5000));
    EXPECT_EQ(users.Item(1)->Room, "old room");
    EXPECT_TRUE(r.CommonTimer().IsActive());

    const auto requests = server.Targets();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("http://", 0), 0u);
    EXPECT_NE(requests[0].find(".arenagame.com/inf.pl?login="), std::string::npos);
    EXPECT_EQ(requests[1].substr(requests[1].find("/inf.pl")), "/inf.pl?login=nobody&short=1");

    // The synchronous form: raw text and passport.
    EXPECT_EQ(CBKUser::LoadInfoText(W("Странник"), true), Info(W("Странник"), W("Зал воинов")));
    EXPECT_EQ(CBKUser::LoadInfoText(W("Странник"), false).rfind("{version/n/1/,name/s/'", 0), 0u);
    EXPECT_EQ(CBKUser::LoadInfoText("nobody", false), "");

    CBKUser::SetShortInfoFetch(std::move(previous));
    // Turns the proxy off again so that later users of the session no longer go through this
    // test's server.
    session.SetProxy(false, "", 0);
}

}  // namespace
}  // namespace qv
