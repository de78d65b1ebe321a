/*
 * Runs the proxy library against a fresh OriginServer for each test and registers recording
 * callbacks on it. SetUp clears the shared records, resets every library callback and setting,
 * maps the test hosts to the origin's port and starts the proxy; TearDown stops the proxy before
 * it destroys the origin. The callbacks and the static accessors share the globals below under one
 * mutex.
 */
#include "protocol/ProxyFixture.h"

#include <unistd.h>

#include <cstring>

#include "vantwire.h"

namespace qv::test {
namespace {

std::mutex gMutex;
std::vector<ProxyFixture::PageCall> gCalls;
std::optional<std::string> gReplacement;
std::string gBlocked;
std::vector<std::string> gHosts;

void RecordingHandler(int32_t kind, const char* text, char** result, int32_t* size) {
    std::lock_guard lock(gMutex);
    // The text is copied only up to its first NUL, while size records the length the library
    // passed.
    gCalls.push_back({kind, text, *size});
    if (!gReplacement) {
        *size = 0;
        return;
    }
    // One byte more than the replacement, for a terminating NUL that the reported size leaves out.
    int32_t n = static_cast<int32_t>(gReplacement->size()) + 1;
    char* block = QV_GetBuffer(&n);
    std::memcpy(block, gReplacement->data(), gReplacement->size());
    block[gReplacement->size()] = '\0';
    *result = block;
    *size = static_cast<int32_t>(gReplacement->size());
}

unsigned char RecordingCheck(const char16_t* host) {
    std::string utf8;
    // Each UTF-16 unit is narrowed to one byte; the check returns 1 (blocked) only for an exact
    // match with gBlocked.
    for (const char16_t* p = host; *p; ++p) utf8 += static_cast<char>(*p);  // hosts are ASCII
    std::lock_guard lock(gMutex);
    gHosts.push_back(utf8);
    return utf8 == gBlocked ? 1 : 0;
}

}  // namespace

void ProxyFixture::SetUp() {
    {
        std::lock_guard lock(gMutex);
        gCalls.clear();
        gHosts.clear();
        gReplacement.reset();
    }
    // One folder per process and test name, emptied before use so nothing is left over from an
    // earlier run.
    temp = std::filesystem::temp_directory_path() /
           ("qv_protocol_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(temp);
    std::filesystem::create_directories(temp);
    origin.emplace();
    QV_SetHandler(nullptr);
    QV_SetBlockedHosts(nullptr);
    QV_SetRequestCheck(nullptr);
    QV_SetUpstreamProxy(nullptr, 0);
    QV_SetCacheDirectory(u"");
    QV_ClearResolveOverrides();
    for (const char* host : {kGameHost, kImageHost, kForeignHost, "forum.arenagame.com"})
        QV_SetResolveOverride(host, origin->Port(), "127.0.0.1");
    QV_Start();
    proxyPort = QV_GetListenPort();
    ASSERT_NE(proxyPort, 0);
}

void ProxyFixture::TearDown() {
    // The proxy is stopped before the origin it forwards to is destroyed.
    QV_Stop();
    QV_SetHandler(nullptr);
    QV_SetBlockedHosts(nullptr);
    QV_SetRequestCheck(nullptr);
    QV_SetCacheDirectory(u"");
    origin.reset();
    std::error_code ec;
    std::filesystem::remove_all(temp, ec);
}

std::string ProxyFixture::Url(const std::string& host, const std::string& path) const {
    return "http://" + host + ":" + std::to_string(origin->Port()) + path;
}

std::filesystem::path ProxyFixture::EnableCache() {
    const auto folder = temp / "cache";
    const std::u16string wide(folder.u16string());
    QV_SetCacheDirectory(wide.c_str());
    const unsigned char on = 1;
    QV_SetCacheEnabled(&on);
    return folder;
}

void ProxyFixture::UseRecordingHandler(std::optional<std::string> replacement) {
    {
        std::lock_guard lock(gMutex);
        gReplacement = std::move(replacement);
    }
    QV_SetHandler(&RecordingHandler);
}

std::vector<ProxyFixture::PageCall> ProxyFixture::PageCalls() {
    std::lock_guard lock(gMutex);
    return gCalls;
}

void ProxyFixture::BlockHost(const std::string& host) {
    {
        std::lock_guard lock(gMutex);
        gBlocked = host;
    }
    QV_SetBlockedHosts(&RecordingCheck);
}

std::vector<std::string> ProxyFixture::CheckedHosts() {
    std::lock_guard lock(gMutex);
    return gHosts;
}

}  // namespace qv::test
