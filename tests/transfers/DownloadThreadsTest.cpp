/*
 * Exercises the download helpers against a loopback HTTP server: the single fetch of CIFileThread,
 * CShortInfo built on it, CInetFileThread with GET, POST and progress, and CLoadUrlList fetching a
 * list one page at a time. Downloads run on worker threads while their callbacks come back through
 * a ManualEventLoop that the test thread pumps with RunUntil until a flag set in a callback turns
 * true. loop.Advance moves the loop's clock, which is what releases the list loader's pauses. The
 * fixture turns off the proxy on the shared HttpSession before each test so every request reaches
 * 127.0.0.1.
 */
#include "transfers/CIFileThread.h"
#include "transfers/CInetFileThread.h"
#include "transfers/CLoadUrlList.h"
#include "transfers/CShortInfo.h"

#include "core/Cp1251.h"
#include "core/ManualEventLoop.h"
#include "core/net/HttpSession.h"
#include "common/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using qvtest::HttpTestRequest;
using qvtest::HttpTestResponse;
using qvtest::LoopbackHttpServer;

namespace {

// /slow sends 8192 bytes with a 40 ms delay per chunk, keeping a download under way long enough
// for Stop, restart or destruction to land in the middle; any other target is echoed back as
// method, target and body, which is how the POST test sees what the server received.
HttpTestResponse Route(const HttpTestRequest& r) {
    HttpTestResponse res;
    if (r.target == "/big") {
        res.body = std::string(100000, 'x');
    } else if (r.target == "/tiny") {
        res.body = "7";
    } else if (r.target == "/slow") {
        res.body = std::string(8192, 's');
        res.chunkDelayMs = 40;
    } else if (r.target.rfind("/page", 0) == 0) {
        // rfind at position 0 is a prefix test, so the escaped "/page%20a" matches too and its
        // body shows the address as sent.
        res.body = "body of " + r.target;
    } else {
        res.body = r.method + " " + r.target + " " + r.body;
    }
    return res;
}

// Pumps the loop until done() is true, returning false after timeoutMs so a stuck download fails
// the ASSERT instead of hanging the run.
template <class Pred>
bool RunUntil(qv::ManualEventLoop& loop, Pred done, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        loop.WaitAndRun(20);
    }
    return true;
}

class DownloadThreads : public ::testing::Test {
protected:
    // Turned off before each test so requests go straight to the loopback server.
    void SetUp() override { qv::HttpSession::Open().SetProxy(false, "", 0); }
    qv::ManualEventLoop loop;
    LoopbackHttpServer server{Route};
};

}  // namespace

TEST_F(DownloadThreads, FileThreadFetchesWithDownloadHeadersAndEndsOnMainThread) {
    auto* t = qv::CIFileThread::New(loop);
    t->Url = server.Url("/page1");
    std::string result;
    std::thread::id endThread;
    bool ended = false;
    t->OnTerminate = [&](qv::CIFileThread& done) {
        result = done.ResultText;
        endThread = std::this_thread::get_id();
        ended = true;
    };
    t->Start();
    ASSERT_TRUE(RunUntil(loop, [&] { return ended; }));
    EXPECT_EQ(result, "body of /page1");
    // OnTerminate must run on the test thread, which pumps the loop, not on the thread that
    // downloaded.
    EXPECT_EQ(endThread, std::this_thread::get_id());
    const auto r = server.Requests().at(0);
    // The fetch sends fixed referer, user-agent, accept and connection headers.
    EXPECT_EQ(r.Header("referer"), "http://www.arenagame.com/");
    EXPECT_EQ(r.Header("user-agent"),
              "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2; .NET CLR 1.1.4322; .NET CLR 1.0.3705)");
    EXPECT_EQ(r.Header("accept"), "*/*");
    EXPECT_EQ(r.Header("connection"), "close");
}

TEST_F(DownloadThreads, FileThreadWithEmptyOrDeadAddressEndsEmpty) {
    int closedPort;
    { LoopbackHttpServer gone(Route); closedPort = gone.Port(); }
    for (const std::string& url : {std::string(), "http://127.0.0.1:" + std::to_string(closedPort) + "/x"}) {
        auto* t = qv::CIFileThread::New(loop);
        t->Url = url;
        bool ended = false;
        std::string result = "unset";
        t->OnTerminate = [&](qv::CIFileThread& done) {
            result = done.ResultText;
            ended = true;
        };
        t->Start();
        ASSERT_TRUE(RunUntil(loop, [&] { return ended; })) << url;
        EXPECT_EQ(result, "") << url;
    }
    // Neither address reaches the fixture's server; both runs end with an empty result.
    EXPECT_TRUE(server.Requests().empty());
}

TEST(ShortInfo, AddressOfALogin) {
    const std::string login = qv::Cp1251::FromUtf8("Вася Пупкин");
    // Each non-ASCII byte of the CP1251 login is written as %XX and the space as %20.
    EXPECT_EQ(qv::CShortInfo::ShortInfoUrl("suncity.arenagame.com", login),
              "http://suncity.arenagame.com/inf.pl?login=%C2%E0%F1%FF%20%CF%F3%EF%EA%E8%ED&short=1");
    qv::ManualEventLoop loop;
    auto* t = qv::CShortInfo::New(loop);
    t->SetLogin("Bob");
    EXPECT_EQ(t->Login(), "Bob");
    // Without a data module the capital city is asked.
    EXPECT_EQ(t->Url, "http://capitalcity.arenagame.com/inf.pl?login=Bob&short=1");
    EXPECT_TRUE(t->Text1.empty() && t->Text2.empty());
    t->Url.clear();  // never leave the machine: end at once
    bool ended = false;
    t->OnTerminate = [&](qv::CIFileThread&) { ended = true; };
    t->Start();
    EXPECT_TRUE(RunUntil(loop, [&] { return ended; }));
}

TEST_F(DownloadThreads, InetThreadReportsProgressOnMainThreadWhileWorkerWaits) {
    auto* t = qv::CInetFileThread::New(loop);
    std::vector<int32_t> seen;
    int32_t length = 0;
    bool offMain = false;
    bool ended = false;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::string result;
    t->OnProgress = [&](qv::CInetFileThread& w) {
        // |= keeps the flag set once any call has run off the test thread.
        offMain |= std::this_thread::get_id() != mainThread;
        seen.push_back(w.BytesRead);
        length = w.ContentLength;
        // The worker waits for this call: its counters do not move meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(w.BytesRead, seen.back());
    };
    t->OnTerminate = [&](qv::CInetFileThread& w) {
        result = w.ResultText;
        ended = true;
    };
    t->StartGet(server.Url("/big"));
    ASSERT_TRUE(RunUntil(loop, [&] { return ended; }));
    EXPECT_EQ(result.size(), 100000u);
    ASSERT_GT(seen.size(), 1u);
    // BytesRead never goes down between calls, and more than one call must come before the end.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100000);
    EXPECT_EQ(length, 100000);
    EXPECT_FALSE(offMain);
}

TEST_F(DownloadThreads, InetThreadIgnoresOneDigitContentLength) {
    auto* t = qv::CInetFileThread::New(loop);
    int32_t length = 0;
    bool ended = false;
    t->OnTerminate = [&](qv::CInetFileThread& w) {
        length = w.ContentLength;
        ended = true;
    };
    t->StartGet(server.Url("/tiny"));
    ASSERT_TRUE(RunUntil(loop, [&] { return ended; }));
    // The /tiny body is the single byte "7", so its Content-Length has one digit, and
    // ContentLength reads -1 instead.
    EXPECT_EQ(length, -1);
}

TEST_F(DownloadThreads, InetThreadPostsEscapedFormData) {
    auto* t = qv::CInetFileThread::New(loop);
    t->Referer = "http://ref.example/";
    std::string result, stored;
    bool ended = false;
    t->OnTerminate = [&](qv::CInetFileThread& w) {
        result = w.ResultText;
        stored = w.PostData;
        ended = true;
    };
    t->StartPost(server.HostPort(), "/office.pl?x=1", "text=a b;c&n=1");
    ASSERT_TRUE(RunUntil(loop, [&] { return ended; }));
    // Space becomes %20 and ';' becomes %3B while '=' and '&' stay; PostData keeps this escaped
    // form and the server receives it.
    EXPECT_EQ(stored, "text=a%20b%3Bc&n=1");
    EXPECT_EQ(result, "POST /office.pl?x=1 text=a%20b%3Bc&n=1");
    const auto r = server.Requests().at(0);
    EXPECT_EQ(r.Header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.Header("referer"), "http://ref.example/");
}

TEST_F(DownloadThreads, InetThreadPostFailureEndsEmpty) {
    int closedPort;
    { LoopbackHttpServer gone(Route); closedPort = gone.Port(); }
    auto* t = qv::CInetFileThread::New(loop);
    std::string result = "unset";
    bool ended = false;
    t->OnTerminate = [&](qv::CInetFileThread& w) {
        result = w.ResultText;
        ended = true;
    };
    t->StartPost("127.0.0.1:" + std::to_string(closedPort), "/x", "a=1");
    ASSERT_TRUE(RunUntil(loop, [&] { return ended; }));
    EXPECT_EQ(result, "");
}

namespace {

// items keeps each delivered page with its index in arrival order; done counts OnDone calls.
struct LoaderRecord {
    std::vector<std::pair<std::string, int>> items;
    int done = 0;
};

// The callbacks hold rec by reference, so rec must outlive the loader's runs.
void Wire(qv::CLoadUrlList& loader, LoaderRecord& rec) {
    loader.OnItem = [&rec](const std::string& text, int index) { rec.items.emplace_back(text, index); };
    loader.OnDone = [&rec](qv::CLoadUrlList&) { ++rec.done; };
}

}  // namespace

TEST_F(DownloadThreads, ListLoaderFetchesOneAtATime50MsApart) {
    const std::vector<std::string> list = {server.Url("/page a"), server.Url("/page2"), server.Url("/page3")};
    qv::CLoadUrlList loader(loop, loop);
    LoaderRecord rec;
    Wire(loader, rec);
    loader.SetList(&list);
    loader.Start();
    ASSERT_TRUE(RunUntil(loop, [&] { return rec.items.size() == 1; }));
    EXPECT_EQ(rec.items[0], std::make_pair(std::string("body of /page%20a"), 0));  // address escaped
    EXPECT_EQ(server.Requests().size(), 1u);
    // Forty-nine of the fifty milliseconds pass on the loop's clock, and 30 ms of real time show
    // that waiting alone does not start the next fetch.
    loop.Advance(49);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(server.Requests().size(), 1u);  // the pause is not over
    // The fiftieth millisecond ends the pause and the second page is fetched.
    loop.Advance(1);
    ASSERT_TRUE(RunUntil(loop, [&] { return rec.items.size() == 2; }));
    loop.Advance(50);
    ASSERT_TRUE(RunUntil(loop, [&] { return rec.items.size() == 3; }));
    EXPECT_EQ(rec.items[2], std::make_pair(std::string("body of /page3"), 2));
    EXPECT_EQ(rec.done, 1);
    EXPECT_FALSE(loader.Busy());
}

TEST_F(DownloadThreads, ListLoaderEmptyListDoesNothing) {
    const std::vector<std::string> list;
    qv::CLoadUrlList loader(loop, loop);
    LoaderRecord rec;
    Wire(loader, rec);
    // Start without a list, and then with an empty one, must fetch nothing and never call OnDone.
    loader.Start();  // no list at all
    loader.SetList(&list);
    loader.Start();
    loop.Advance(200);
    EXPECT_TRUE(rec.items.empty());
    EXPECT_EQ(rec.done, 0);
    EXPECT_FALSE(loader.Running());
}

TEST_F(DownloadThreads, ListLoaderStopDeliversThePageUnderWayThenDone) {
    const std::vector<std::string> list = {server.Url("/slow"), server.Url("/page2")};
    qv::CLoadUrlList loader(loop, loop);
    LoaderRecord rec;
    Wire(loader, rec);
    loader.SetList(&list);
    loader.Start();
    EXPECT_TRUE(loader.Busy());
    // Stopped while the first page downloads, the loader holds OnDone back until that page has
    // been delivered.
    loader.Stop();
    EXPECT_EQ(rec.done, 0);
    ASSERT_TRUE(RunUntil(loop, [&] { return rec.done == 1; }));
    ASSERT_EQ(rec.items.size(), 1u);
    EXPECT_EQ(rec.items[0].first.size(), 8192u);
    loop.Advance(500);
    // Half a second later page2 has still never been requested.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(rec.done, 1);
}

TEST_F(DownloadThreads, ListLoaderStopDuringThePauseEndsAtOnce) {
    const std::vector<std::string> list = {server.Url("/page1"), server.Url("/page2")};
    qv::CLoadUrlList loader(loop, loop);
    LoaderRecord rec;
    Wire(loader, rec);
    loader.SetList(&list);
    loader.Start();
    ASSERT_TRUE(RunUntil(loop, [&] { return rec.items.size() == 1; }));
    // Stopped in the pause after a page, the loader calls OnDone before Stop returns.
    loader.Stop();
    EXPECT_EQ(rec.done, 1);
    loop.Advance(500);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(rec.done, 1);
}

TEST_F(DownloadThreads, ListLoaderRestartAndDestructionWhileBusy) {
    const std::vector<std::string> first = {server.Url("/slow")};
    const std::vector<std::string> second = {server.Url("/page9")};
    {
        qv::CLoadUrlList loader(loop, loop);
        LoaderRecord rec;
        Wire(loader, rec);
        loader.SetList(&first);
        loader.Start();
        loader.SetList(&second);
        loader.Start();  // the new run begins when the old download ends; its page is dropped
        ASSERT_TRUE(RunUntil(loop, [&] { return rec.done == 1; }));
        ASSERT_EQ(rec.items.size(), 1u);
        // Only page9 arrives, at index 0 of the new list; the slow page of the first run is not
        // delivered.
        EXPECT_EQ(rec.items[0], std::make_pair(std::string("body of /page9"), 0));
    }
    // A loader gone while its download runs: the end finds nobody and nothing breaks.
    bool gone = false;
    {
        qv::CLoadUrlList loader(loop, loop);
        loader.OnItem = [&](const std::string&, int) { gone = true; };
        loader.SetList(&first);
        loader.Start();
    }
    // Long enough for the slow page to end and its notification to run.
    for (int i = 0; i < 25; ++i) loop.WaitAndRun(20);
    EXPECT_FALSE(gone);
}
