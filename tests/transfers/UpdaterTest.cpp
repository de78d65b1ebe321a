// The updater's rules: progress texts, the signature check, the signed description (name,
// version, size, hash), the installer (nothing written or started without a valid description
// of a version not older than the running one that matches the file) and the whole download
// over a loopback server: signed, tampered, unsigned, older, foreign, broken off, oversized
// and stopped.
#include "transfers/CDownloadProgress.h"
#include "transfers/CUpdateDownload.h"
#include "transfers/CUpdateInstaller.h"
#include "transfers/CUpdateManifest.h"
#include "transfers/CUpdateVerifier.h"

#include "common/LoopbackHttpServer.h"
#include "common/TestSigningKey.h"
#include "core/CXMLWraper.h"
#include "core/CoreTestUtil.h"
#include "core/ManualEventLoop.h"
#include "core/TMyRegistry.h"
#include "core/net/HttpSession.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <chrono>
#include <optional>

using qv::CDownloadProgress;
using qv::CUpdateDownload;
using qv::CUpdateInstaller;
using qv::CUpdateManifest;
using qv::CUpdateVerifier;
using qv::UpdateResult;
using qvtest::HttpTestRequest;
using qvtest::HttpTestResponse;
using qvtest::LoopbackHttpServer;

namespace {

// A program that leaves a mark beside itself when it runs.
const std::string kProgram = "#!/bin/sh\necho started > \"$0.ran\"\n";
// The version the tests' installers run as.
const std::string kRunning = "3.2.0.0";

// Polls up to 200 times, 10 ms apart (about 2 s), then checks once more so that a file appearing
// during the last sleep still counts.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 200 && !qv::test::FileExists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return qv::test::FileExists(path);
}

}  // namespace

TEST(DownloadProgress, SizeTexts) {
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {{0, "0 б\x61йт"},        {1023, "1023 б\x61йт"},      {1024, "1.00 кб"},
                 {1536, "1.50 кб"},       {1048575, "1024.00 кб"},     {1048576, "1.00 мб"},
                 {5767168, "5.50 мб"}};
    for (const auto& c : cases) EXPECT_EQ(CDownloadProgress::SizeText(c.bytes), c.text) << c.bytes;
    // Byte index 2 follows the Cyrillic first letter, which takes two bytes in UTF-8, so this pins
    // the second letter to the ASCII one.
    EXPECT_EQ(std::string("б\x61йт").find("a"), 2u);  // the Latin letter, as always written
}

// The rate is received bytes over elapsed seconds, and the rest is divided by it. For 100 of 225
// bytes in 100 s that is 1 byte/s and 125 s left, shown as "2 мин 5 сек". With nothing received,
// or no known total, the time is unknown.
TEST(DownloadProgress, RemainingTimeTexts) {
    const struct {
        uint64_t received, total;
        double elapsed;
        const char* text;
    } cases[] = {{0, 1000, 5, "неизвестно"},  {10, 0, 5, "неизвестно"},   {100, 225, 100, "2 мин 5 сек"},
                 {100, 159, 100, "59 сек"},   {100, 160, 100, "1 мин 0 сек"}, {1000, 1000, 3, "0 сек"},
                 {3, 10, 1, "2 сек"}};  // 7 × 1/3 = 2.33 s, cut
    for (const auto& c : cases)
        EXPECT_EQ(CDownloadProgress::RemainingText(c.received, c.total, c.elapsed), c.text)
            << c.received << "/" << c.total;
    // 1024 bytes in 1 s leaves 1047552 bytes, which is 1023 s or 17 min 3 s.
    EXPECT_EQ(CDownloadProgress::Text(1024, 1048576, 1), "Скачано 1.00 кб из 1.00 мб\nОсталось: 17 мин 3 сек.");
    // The percentage is cut, not rounded (1/3 → 33). A zero total gives 0, and more received than
    // announced is capped at 100.
    EXPECT_EQ(CDownloadProgress::Percent(1, 3), 33);
    EXPECT_EQ(CDownloadProgress::Percent(5, 0), 0);
    EXPECT_EQ(CDownloadProgress::Percent(9, 3), 100);
}

TEST(UpdateVerifier, KeysAndSignatures) {
    qvtest::TestSigningKey keys;
    // Surrounding spaces and the newline are trimmed before the text is read as a key.
    const auto key = CUpdateVerifier::ParseKey(" " + keys.PublicHex() + "\n");
    ASSERT_TRUE(key);
    // Dropping two characters makes the key too short, and 'g' is not a hex digit, so neither
    // parses.
    EXPECT_FALSE(CUpdateVerifier::ParseKey(keys.PublicHex().substr(2)));
    EXPECT_FALSE(CUpdateVerifier::ParseKey(std::string(64, 'g')));
    EXPECT_TRUE(CUpdateVerifier::ParseKey(qv::kDefaultUpdateKey));

    const std::string sig = keys.Sign(kProgram);
    EXPECT_TRUE(CUpdateVerifier::Verify(kProgram, sig, *key));
    // One extra byte in the data, a shortened signature, or a signature made with a fresh key all
    // fail against the same key.
    EXPECT_FALSE(CUpdateVerifier::Verify(kProgram + " ", sig, *key));
    EXPECT_FALSE(CUpdateVerifier::Verify(kProgram, sig.substr(1), *key));
    EXPECT_FALSE(CUpdateVerifier::Verify(kProgram, qvtest::TestSigningKey().Sign(kProgram), *key));  // another key
}

TEST(UpdateManifest, DemoSiteServesASignedAndATamperedUpdate) {
    // The demo folder sits beside the resources folder.
    const std::string demo = std::string(QV_RESOURCES_DIR) + "/../demo/";
    std::string pub, data, manifest, tampered, tamperedManifest;
    ASSERT_TRUE(qv::ReadWholeFile(demo + "update-key/demo-update.pub", pub));
    ASSERT_TRUE(qv::ReadWholeFile(demo + "site/home/data/zerizavidu.exe", data));
    ASSERT_TRUE(qv::ReadWholeFile(demo + "site/home/data/zerizavidu.exe.sig", manifest));
    ASSERT_TRUE(qv::ReadWholeFile(demo + "site/home/data/tampered/zerizavidu.exe", tampered));
    ASSERT_TRUE(qv::ReadWholeFile(demo + "site/home/data/tampered/zerizavidu.exe.sig", tamperedManifest));
    const auto key = CUpdateVerifier::ParseKey(pub);
    ASSERT_TRUE(key);
    EXPECT_NE(pub.substr(0, 64), qv::kDefaultUpdateKey);  // the client never trusts the demo key by default
    EXPECT_TRUE(CUpdateManifest::Verify(manifest, *key));
    const auto described = CUpdateManifest::Parse(manifest);
    ASSERT_TRUE(described);
    EXPECT_EQ(described->name, "zerizavidu.exe");
    EXPECT_EQ(described->version, "9.9.9.9");  // the version the demo's check offers
    EXPECT_TRUE(described->Describes(data));
    // The tampered folder serves the very same description, so only the file differs and its hash
    // no longer matches.
    EXPECT_EQ(tamperedManifest, manifest);
    EXPECT_FALSE(described->Describes(tampered));
}

TEST(UpdateManifest, VersionsCompareByNumbers) {
    const struct {
        const char *a, *b;
        std::optional<int> order;
    } cases[] = {{"3.0.0.1", "3.0.0.1", 0},  {"3.0.0.2", "3.0.0.1", 1},  {"3.0.0.1", "3.0.0.2", -1},
                 {"3.10.0.0", "3.9.9.9", 1}, {"3", "3.0.0.0", 0},        {"3.0.0.0.1", "3", 1},
                 {"2.99", "3", -1},          {"03.1", "3.1", 0},         {"", "3", std::nullopt},
                 {"3.", "3", std::nullopt}, {"3..1", "3", std::nullopt}, {"v3", "3", std::nullopt},
                 {"3.0-rc1", "3", std::nullopt}, {"9999999999", "1", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(CUpdateManifest::CompareVersions(c.a, c.b), c.order) << c.a << " " << c.b;
}

TEST(UpdateManifest, OnlyWellFormedDescriptionsParse) {
    qvtest::TestSigningKey keys;
    const std::string good = keys.Manifest("good.exe", "3.3.0.0", kProgram);
    const auto key = CUpdateVerifier::ParseKey(keys.PublicHex());
    ASSERT_TRUE(key);
    const auto parsed = CUpdateManifest::Parse(good);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, "good.exe");
    EXPECT_EQ(parsed->version, "3.3.0.0");
    EXPECT_EQ(parsed->size, kProgram.size());
    EXPECT_TRUE(parsed->Describes(kProgram));
    EXPECT_FALSE(parsed->Describes(kProgram + " "));
    std::string flipped = kProgram;
    // Flipping one bit keeps the size, so only the hash check can catch the change.
    flipped[12] ^= 1;
    EXPECT_FALSE(parsed->Describes(flipped));  // same size, another hash
    EXPECT_TRUE(CUpdateManifest::Verify(good, *key));

    // Replaces the first occurrence only, and expects the text to be present in the signed
    // description.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const std::string signature = good.substr(good.find("signature="));
    const struct {
        const char* what;
        std::string text;
    } malformed[] = {
        {"empty", ""},
        {"a bare detached signature", keys.Sign(kProgram)},
        {"no signature line", good.substr(0, good.find("signature="))},
        {"short signature", good.substr(0, good.size() - 3) + "\n"},
        {"no name", replaced("name=good.exe\n", "")},
        {"name with a folder", replaced("name=good.exe", "name=../good.exe")},
        {"bad version", replaced("version=3.3.0.0", "version=3.3-beta")},
        {"size zero", replaced("size=" + std::to_string(kProgram.size()), "size=0")},
        {"size not a number", replaced("size=", "size=x")},
        {"short hash", replaced("sha256=", "sha256=ab")},
        {"field twice", replaced("version=3.3.0.0\n", "version=3.3.0.0\nversion=9.0\n")},
        {"line without =", replaced("version=", "version=3.3.0.0\nnote\nversion=")},
    };
    // Each malformed text must fail to parse on its own, before any signature check.
    for (const auto& c : malformed) EXPECT_FALSE(CUpdateManifest::Parse(c.text)) << c.what;
    // Lines of other names are ignored but signed: adding one breaks the signature.
    const std::string extra = replaced("version=", "channel=stable\nversion=");
    EXPECT_TRUE(CUpdateManifest::Parse(extra));
    EXPECT_FALSE(CUpdateManifest::Verify(extra, *key));
    // The last line may lack its newline and still parse.
    EXPECT_TRUE(CUpdateManifest::Parse(good.substr(0, good.size() - 1)));  // no final newline
}

// Each test gets a fresh key pair and temp folder. The starter only records the path it is given
// and reports success, so nothing is really run.
class UpdateInstall : public ::testing::Test {
protected:
    void SetUp() override { installer.SetRunningVersion(kRunning); }
    qvtest::TestSigningKey keys;
    qv::test::TempDir dir;
    std::vector<std::string> started;
    // keys and dir are declared before installer, so both exist when this initializer reads them;
    // the member order must stay.
    CUpdateInstaller installer{dir.path(), keys.PublicHex(), [this](const std::string& p) {
                                   started.push_back(p);
                                   return true;
                               }};
};

TEST_F(UpdateInstall, ADescribedNewerOrSameVersionIsWrittenAndStarted) {
    for (const char* version : {"3.2.0.1", kRunning.c_str()}) {
        // The list is cleared on each pass, so each check sees only that install's start.
        started.clear();
        EXPECT_EQ(installer.Install("p.exe", kProgram, keys.Manifest("p.exe", version, kProgram)), UpdateResult::Started)
            << version;
        // The file is written to one fixed name under updates/, whatever name the description
        // gives.
        EXPECT_EQ(installer.FilePath(), dir.path() + "updates/ZerizavIDU");
        EXPECT_EQ(qv::test::ReadFile(installer.FilePath()), kProgram);
        // Owner read, write and execute only.
        EXPECT_EQ(qv::test::FileMode(installer.FilePath()), 0700u);
        EXPECT_EQ(started, std::vector<std::string>{installer.FilePath()});
    }
}

TEST_F(UpdateInstall, NothingIsWrittenOrStartedWithoutAMatchingDescriptionOfANewerVersion) {
    const std::string manifest = keys.Manifest("p.exe", "3.3.0.0", kProgram);
    std::string edited = manifest;
    // The signed version is changed after signing, so the signature check must fail before any
    // version comparison.
    edited.replace(edited.find("3.3.0.0"), 7, "9.3.0.0");
    std::string sameSize = kProgram;
    sameSize[12] ^= 1;
    const struct {
        const char* what;
        std::string data, manifest;
        UpdateResult result;
    } cases[] = {
        {"changed file", kProgram + "rm -rf ~\n", manifest, UpdateResult::FileMismatch},
        {"changed file of the same size", sameSize, manifest, UpdateResult::FileMismatch},
        {"cut file", kProgram.substr(1), manifest, UpdateResult::FileMismatch},
        {"another file's description", kProgram, keys.Manifest("q.exe", "3.3.0.0", kProgram), UpdateResult::FileMismatch},
        {"older version (a rollback)", kProgram, keys.Manifest("p.exe", "3.1.9.9", kProgram), UpdateResult::OlderVersion},
        {"much older version", kProgram, keys.Manifest("p.exe", "1", kProgram), UpdateResult::OlderVersion},
        {"version edited after signing", kProgram, edited, UpdateResult::BadSignature},
        {"another key", kProgram, qvtest::TestSigningKey().Manifest("p.exe", "3.3.0.0", kProgram), UpdateResult::BadSignature},
        {"no description", kProgram, "", UpdateResult::NoSignature},
        {"an error page", kProgram, "<html>Not found</html>", UpdateResult::NoSignature},
        {"a detached signature of the file alone", kProgram, keys.Sign(kProgram), UpdateResult::NoSignature},
    };
    // Each refusal must leave no file behind, not even a partial one.
    for (const auto& c : cases) {
        EXPECT_EQ(installer.Install("p.exe", c.data, c.manifest), c.result) << c.what;
        EXPECT_FALSE(qv::test::FileExists(installer.FilePath())) << c.what;
    }
    // A key text that does not parse refuses every install with BadKey.
    CUpdateInstaller badKey(dir.path(), "not a key", [this](const std::string& p) {
        started.push_back(p);
        return true;
    });
    EXPECT_EQ(badKey.Install("p.exe", kProgram, manifest), UpdateResult::BadKey);
    // Shared by the fixture installer and badKey, so no case in this test reached the starter.
    EXPECT_TRUE(started.empty());
    // The program's own version is the default one to compare with.
    CUpdateInstaller running(dir.path(), keys.PublicHex(), [](const std::string&) { return true; });
    // CheckManifest gives no result when the description is acceptable, and the refusal otherwise.
    // Without SetRunningVersion the comparison is against QV_VERSION_TEXT.
    EXPECT_EQ(running.CheckManifest("p.exe", keys.Manifest("p.exe", QV_VERSION_TEXT, kProgram)), std::nullopt);
    EXPECT_EQ(running.CheckManifest("p.exe", keys.Manifest("p.exe", "0.9", kProgram)), UpdateResult::OlderVersion);
}

TEST_F(UpdateInstall, TheSystemStarterRunsTheFile) {
    // The default starter really runs the file. The script writes "<path>.ran", which shows that
    // it ran.
    CUpdateInstaller real(dir.path(), keys.PublicHex());
    ASSERT_EQ(real.Install("p.exe", kProgram, keys.Manifest("p.exe", "99.0", kProgram)), UpdateResult::Started);
    EXPECT_TRUE(WaitForFile(real.FilePath() + ".ran"));
    // A path that does not exist cannot be started.
    EXPECT_FALSE(CUpdateInstaller::StartDetached(dir.path() + "missing"));
    EXPECT_EQ(CUpdateInstaller::ResultText(UpdateResult::BrokenOff), "Произошла ошибка при загрузке данных.");
    EXPECT_EQ(CUpdateInstaller::ResultText(UpdateResult::OlderVersion),
              "Предложенная версия старше установленной: обновление отклонено.\r\nФайл не сохранён и не запущен.");
}

// Each test runs a loopback server whose routes pair a file with its ".sig" description, plus a
// manual event loop that drives the download.
class UpdateDownload : public ::testing::Test {
protected:
    void SetUp() override {
        // Turns off the proxy in the shared session so requests go straight to the loopback
        // server.
        qv::HttpSession::Open().SetProxy(false, "", 0);
        installer.SetRunningVersion(kRunning);
    }

    HttpTestResponse Route(const HttpTestRequest& r) {
        HttpTestResponse res;
        const std::string big(300000, 'x');
        const std::string signedBig = kProgram + "#" + big + "\n";
        std::string changed = kProgram;
        changed[12] ^= 1;
        if (r.target == "/data/big.exe") res.body = signedBig, res.chunkDelayMs = 1;
        else if (r.target == "/data/big.exe.sig") res.body = keys.Manifest("big.exe", "3.3.0.0", signedBig);
        else if (r.target == "/data/tampered.exe") res.body = changed;
        else if (r.target == "/data/tampered.exe.sig") res.body = keys.Manifest("tampered.exe", "3.3.0.0", kProgram);
        else if (r.target == "/data/long.exe") res.body = kProgram + "echo extra\n";
        else if (r.target == "/data/long.exe.sig") res.body = keys.Manifest("long.exe", "3.3.0.0", kProgram);
        else if (r.target == "/data/old.exe") res.body = kProgram;
        else if (r.target == "/data/old.exe.sig") res.body = keys.Manifest("old.exe", "3.1.0.0", kProgram);
        else if (r.target == "/data/other.exe") res.body = kProgram;
        else if (r.target == "/data/other.exe.sig") res.body = keys.Manifest("big.exe", "3.3.0.0", kProgram);
        else if (r.target == "/data/unsigned.exe") res.body = kProgram;
        else if (r.target == "/data/cut.exe") res.body = big, res.truncate = true;
        else if (r.target == "/data/cut.exe.sig") res.body = keys.Manifest("cut.exe", "3.3.0.0", big);
        else if (r.target == "/data/slow.exe") res.body = big, res.chunkDelayMs = 30;
        else if (r.target == "/data/slow.exe.sig") res.body = keys.Manifest("slow.exe", "3.3.0.0", big);
        else res.status = 404, res.body = "Not found";
        return res;
    }

    // Runs one download through the event loop for at most 20 s. If OnDone never fires, the result
    // counts as Stopped. With stop set, Stop is called right after starting.
    UpdateResult Run(const std::string& path, int64_t maxBytes = 0, bool stop = false) {
        CUpdateDownload download(loop, installer);
        if (maxBytes > 0) download.SetMaxBytes(maxBytes);
        std::optional<UpdateResult> result;
        download.OnProgress = [&](uint64_t received, uint64_t total) { progress.emplace_back(received, total); };
        download.OnDone = [&](UpdateResult r) { result = r; };
        EXPECT_TRUE(download.Start(server.Url(path)));
        // A second Start while the first is running is refused.
        EXPECT_FALSE(download.Start(server.Url(path)));  // one at a time
        if (stop) download.Stop();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!result && std::chrono::steady_clock::now() < end) loop.WaitAndRun(20);
        EXPECT_FALSE(download.Running());
        return result.value_or(UpdateResult::Stopped);
    }

    qvtest::TestSigningKey keys;
    qv::test::TempDir dir;
    qv::ManualEventLoop loop;
    LoopbackHttpServer server{[this](const HttpTestRequest& r) { return Route(r); }};
    std::vector<std::string> started;
    CUpdateInstaller installer{dir.path(), keys.PublicHex(), [this](const std::string& p) {
                                   started.push_back(p);
                                   return true;
                               }};
    std::vector<std::pair<uint64_t, uint64_t>> progress;
};

// The description is requested first and the file only after it passes. The last progress report
// equals the announced length: the program, "#", 300000 bytes and a newline.
TEST_F(UpdateDownload, ADescribedFileIsFetchedAfterItsDescriptionAndStarted) {
    EXPECT_EQ(Run("/data/big.exe"), UpdateResult::Started);
    EXPECT_EQ(started, std::vector<std::string>{installer.FilePath()});
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/data/big.exe.sig", "/data/big.exe"}));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, progress.back().second);  // the whole announced length
    EXPECT_GT(progress.back().second, 300000u);
}

TEST_F(UpdateDownload, RefusedDownloadsStartAndWriteNothing) {
    const struct {
        const char* path;
        UpdateResult result;
        bool fileFetched;  // refusals of the description alone cost no download
    } cases[] = {{"/data/tampered.exe", UpdateResult::FileMismatch, true},
                 {"/data/long.exe", UpdateResult::FileMismatch, true},
                 {"/data/cut.exe", UpdateResult::BrokenOff, true},
                 {"/data/old.exe", UpdateResult::OlderVersion, false},
                 {"/data/other.exe", UpdateResult::FileMismatch, false},
                 {"/data/unsigned.exe", UpdateResult::NoSignature, false}};
    for (const auto& c : cases) {
        // Targets accumulate across runs, so only the requests made from this index on belong to
        // the current case.
        const std::size_t before = server.Targets().size();
        EXPECT_EQ(Run(c.path), c.result) << c.path;
        std::vector<std::string> want{std::string(c.path) + ".sig"};
        // old, other and unsigned are refused on their description alone, so their file is never
        // requested. A broken-off body is refused as BrokenOff even though it was fetched.
        if (c.fileFetched) want.emplace_back(c.path);
        const std::vector<std::string> all = server.Targets();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), want) << c.path;
    }
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(qv::test::FileExists(installer.FilePath()));
}

TEST_F(UpdateDownload, ADescribedSizeAboveTheLimitIsRefusedBeforeTheFile) {
    // The limit of 100000 is below the described 300000 bytes, so the download ends after the
    // description.
    EXPECT_EQ(Run("/data/slow.exe", 100000), UpdateResult::Oversized);
    EXPECT_EQ(server.Targets(), std::vector<std::string>{"/data/slow.exe.sig"});
    EXPECT_TRUE(started.empty());
}

TEST_F(UpdateDownload, StopEndsTheDownload) {
    // Stop comes right after Start, before the slow file can finish.
    EXPECT_EQ(Run("/data/slow.exe", 0, true), UpdateResult::Stopped);
    EXPECT_TRUE(started.empty());
}
