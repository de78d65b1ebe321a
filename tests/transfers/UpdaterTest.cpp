// The updater's rules: progress texts, the signature check, the installer (nothing written
// or started without a valid signature) and the whole download over a loopback server:
// signed, tampered, unsigned, broken off, oversized and stopped.
#include "transfers/CDownloadProgress.h"
#include "transfers/CUpdateDownload.h"
#include "transfers/CUpdateInstaller.h"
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
using qv::CUpdateVerifier;
using qv::UpdateResult;
using qvtest::HttpTestRequest;
using qvtest::HttpTestResponse;
using qvtest::LoopbackHttpServer;

namespace {

// A program that leaves a mark beside itself when it runs.
const std::string kProgram = "#!/bin/sh\necho started > \"$0.ran\"\n";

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
    EXPECT_EQ(std::string("б\x61йт").find("a"), 2u);  // the Latin letter, as always written
}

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
    EXPECT_EQ(CDownloadProgress::Text(1024, 1048576, 1), "Скачано 1.00 кб из 1.00 мб\nОсталось: 17 мин 3 сек.");
    EXPECT_EQ(CDownloadProgress::Percent(1, 3), 33);
    EXPECT_EQ(CDownloadProgress::Percent(5, 0), 0);
    EXPECT_EQ(CDownloadProgress::Percent(9, 3), 100);
}

TEST(UpdateVerifier, KeysAndSignatures) {
    qvtest::TestSigningKey keys;
    const auto key = CUpdateVerifier::ParseKey(" " + keys.PublicHex() + "\n");
    ASSERT_TRUE(key);
    EXPECT_FALSE(CUpdateVerifier::ParseKey(keys.PublicHex().substr(2)));
    EXPECT_FALSE(CUpdateVerifier::ParseKey(std::string(64, 'g')));
    EXPECT_TRUE(CUpdateVerifier::ParseKey(qv::kDefaultUpdateKey));

    const std::string sig = keys.Sign(kProgram);
    EXPECT_TRUE(CUpdateVerifier::Verify(kProgram, sig, *key));
    EXPECT_FALSE(CUpdateVerifier::Verify(kProgram + " ", sig, *key));
    EXPECT_FALSE(CUpdateVerifier::Verify(kProgram, sig.substr(1), *key));
    EXPECT_FALSE(CUpdateVerifier::Verify(kProgram, qvtest::TestSigningKey().Sign(kProgram), *key));  // another key
}

TEST(UpdateVerifier, DemoSiteServesASignedAndATamperedUpdate) {
    const std::string demo = std::string(QV_RESOURCES_DIR) + "/../demo/";
    std::string pub, data, sig, tampered, tamperedSig;
    ASSERT_TRUE(qv::ReadWholeFile(demo + "update-key/demo-update.pub", pub));
    ASSERT_TRUE(qv::ReadWholeFile(demo + "site/home/data/zerizavidu.exe", data));
    ASSERT_TRUE(qv::ReadWholeFile(demo + "site/home/data/zerizavidu.exe.sig", sig));
    ASSERT_TRUE(qv::ReadWholeFile(demo + "site/home/data/tampered/zerizavidu.exe", tampered));
    ASSERT_TRUE(qv::ReadWholeFile(demo + "site/home/data/tampered/zerizavidu.exe.sig", tamperedSig));
    const auto key = CUpdateVerifier::ParseKey(pub);
    ASSERT_TRUE(key);
    EXPECT_NE(pub.substr(0, 64), qv::kDefaultUpdateKey);  // the client never trusts the demo key by default
    EXPECT_TRUE(CUpdateVerifier::Verify(data, sig, *key));
    EXPECT_EQ(tamperedSig, sig);
    EXPECT_FALSE(CUpdateVerifier::Verify(tampered, tamperedSig, *key));
}

class UpdateInstall : public ::testing::Test {
protected:
    qvtest::TestSigningKey keys;
    qv::test::TempDir dir;
    std::vector<std::string> started;
    CUpdateInstaller installer{dir.path(), keys.PublicHex(), [this](const std::string& p) {
                                   started.push_back(p);
                                   return true;
                               }};
};

TEST_F(UpdateInstall, ValidSignatureWritesAnExecutableAndStartsIt) {
    EXPECT_EQ(installer.Install(kProgram, keys.Sign(kProgram)), UpdateResult::Started);
    EXPECT_EQ(installer.FilePath(), dir.path() + "updates/ZerizavIDU");
    EXPECT_EQ(qv::test::ReadFile(installer.FilePath()), kProgram);
    EXPECT_EQ(qv::test::FileMode(installer.FilePath()), 0700u);
    EXPECT_EQ(started, std::vector<std::string>{installer.FilePath()});
}

TEST_F(UpdateInstall, NothingIsWrittenOrStartedWithoutAValidSignature) {
    const std::string sig = keys.Sign(kProgram);
    const struct {
        std::string data, signature;
        UpdateResult result;
    } cases[] = {{kProgram + "rm -rf ~\n", sig, UpdateResult::BadSignature},
                 {kProgram, "", UpdateResult::NoSignature},
                 {kProgram, "<html>Not found</html>", UpdateResult::NoSignature},
                 {kProgram, qvtest::TestSigningKey().Sign(kProgram), UpdateResult::BadSignature}};
    for (const auto& c : cases) {
        EXPECT_EQ(installer.Install(c.data, c.signature), c.result);
        EXPECT_FALSE(qv::test::FileExists(installer.FilePath()));
    }
    CUpdateInstaller badKey(dir.path(), "not a key", [this](const std::string& p) {
        started.push_back(p);
        return true;
    });
    EXPECT_EQ(badKey.Install(kProgram, sig), UpdateResult::BadKey);
    EXPECT_TRUE(started.empty());
}

TEST_F(UpdateInstall, TheSystemStarterRunsTheFile) {
    CUpdateInstaller real(dir.path(), keys.PublicHex());
    ASSERT_EQ(real.Install(kProgram, keys.Sign(kProgram)), UpdateResult::Started);
    EXPECT_TRUE(WaitForFile(real.FilePath() + ".ran"));
    EXPECT_FALSE(CUpdateInstaller::StartDetached(dir.path() + "missing"));
    EXPECT_EQ(CUpdateInstaller::ResultText(UpdateResult::BrokenOff), "Произошла ошибка при загрузке данных.");
}

class UpdateDownload : public ::testing::Test {
protected:
    void SetUp() override { qv::HttpSession::Open().SetProxy(false, "", 0); }

    HttpTestResponse Route(const HttpTestRequest& r) {
        HttpTestResponse res;
        const std::string big(300000, 'x');
        const std::string signedBig = kProgram + "#" + big + "\n";
        if (r.target == "/data/good.exe") res.body = kProgram;
        else if (r.target == "/data/good.exe.sig") res.body = keys.Sign(kProgram);
        else if (r.target == "/data/big.exe") res.body = signedBig, res.chunkDelayMs = 1;
        else if (r.target == "/data/big.exe.sig") res.body = keys.Sign(signedBig);
        else if (r.target == "/data/tampered.exe") res.body = kProgram + "echo extra\n";
        else if (r.target == "/data/tampered.exe.sig") res.body = keys.Sign(kProgram);
        else if (r.target == "/data/unsigned.exe") res.body = kProgram;
        else if (r.target == "/data/cut.exe") res.body = big, res.truncate = true;
        else if (r.target == "/data/slow.exe") res.body = big, res.chunkDelayMs = 30;
        else res.status = 404, res.body = "Not found";
        return res;
    }

    UpdateResult Run(const std::string& path, int64_t maxBytes = 0, bool stop = false) {
        CUpdateDownload download(loop, installer);
        if (maxBytes > 0) download.SetMaxBytes(maxBytes);
        std::optional<UpdateResult> result;
        download.OnProgress = [&](uint64_t received, uint64_t total) { progress.emplace_back(received, total); };
        download.OnDone = [&](UpdateResult r) { result = r; };
        EXPECT_TRUE(download.Start(server.Url(path)));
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

TEST_F(UpdateDownload, SignedFileIsStartedAfterItsSignatureIsFetched) {
    EXPECT_EQ(Run("/data/big.exe"), UpdateResult::Started);
    EXPECT_EQ(started, std::vector<std::string>{installer.FilePath()});
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/data/big.exe", "/data/big.exe.sig"}));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, progress.back().second);  // the whole announced length
    EXPECT_GT(progress.back().second, 300000u);
}

TEST_F(UpdateDownload, RefusedDownloadsStartAndWriteNothing) {
    const struct {
        const char* path;
        UpdateResult result;
    } cases[] = {{"/data/tampered.exe", UpdateResult::BadSignature},
                 {"/data/unsigned.exe", UpdateResult::NoSignature},
                 {"/data/cut.exe", UpdateResult::BrokenOff}};
    for (const auto& c : cases) EXPECT_EQ(Run(c.path), c.result) << c.path;
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(qv::test::FileExists(installer.FilePath()));
    // The broken-off download never asked for a signature.
    for (const std::string& t : server.Targets()) EXPECT_NE(t, "/data/cut.exe.sig");
}

TEST_F(UpdateDownload, OversizedDownloadIsBrokenOff) {
    EXPECT_EQ(Run("/data/slow.exe", 100000), UpdateResult::Oversized);
    EXPECT_TRUE(started.empty());
}

TEST_F(UpdateDownload, StopEndsTheDownload) {
    EXPECT_EQ(Run("/data/slow.exe", 0, true), UpdateResult::Stopped);
    EXPECT_TRUE(started.empty());
}
