#pragma once
// A running proxy (the real library through its C interface) in front of an in-test origin.
// The game hosts and one foreign host all resolve to the origin, on the origin's port.
// Callbacks registered through the fixture record their calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protocol/BrowserClient.h"
#include "protocol/OriginServer.h"

namespace qv::test {

class ProxyFixture : public ::testing::Test {
public:
    struct PageCall {
        int kind;
        std::string text;
        int size;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // "http://host:originport" + path
    std::string Url(const std::string& host, const std::string& path) const;
    std::string Exchange(const std::string& request, bool toHead = false) const {
        return BrowserClient::Exchange(proxyPort, request, toHead);
    }
    // Switches the image cache on in a fresh folder below the test's temporary folder.
    std::filesystem::path EnableCache();

    // Page handler: records (kind, text); replaces the page with `replacement` unless it is unset.
    static void UseRecordingHandler(std::optional<std::string> replacement);
    static std::vector<PageCall> PageCalls();
    // Blocked-host check refusing exactly the given host (UTF-8); records every host it saw.
    static void BlockHost(const std::string& host);
    static std::vector<std::string> CheckedHosts();

    std::optional<OriginServer> origin;
    int proxyPort = 0;
    std::filesystem::path temp;

    static constexpr const char* kGameHost = "capitalcity.arenagame.com";
    static constexpr const char* kImageHost = "img.arenagame.com";
    static constexpr const char* kForeignHost = "www.example.org";
};

}  // namespace qv::test
