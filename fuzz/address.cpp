// Address parsing and classification: every address the browser sends passes through these.
// Checks the rules the blocked-host check and the image cache rely on.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "protocol/AddressInfo.h"
#include "protocol/HostName.h"
#include "protocol/RequestTarget.h"

using namespace qv::wire;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    static const GameHosts hosts;
    const AddressInfo info = ParseAddress(address, hosts);
    const int kind = RequestKindOf(info, hosts);
    if (kind < -1 || kind > 24) std::abort();
    // A game host is one by its normalised name, whatever the spelling.
    if (info.isGameHost != IsGameHostName(HostOf(info), hosts)) std::abort();
    if (HostOf(info) != NormalizeHost(HostOf(info))) std::abort();  // normalising is idempotent
    if ((info.isImage || info.isPage) && !info.isGameHost) std::abort();
    const std::string key = CacheKeyOf(info);
    if (IsSafeCacheKey(key) && (key[0] != '/' || key.find('\\') != std::string::npos)) std::abort();
    (void)HostOfAddress(address);
    if (auto target = ParseAbsoluteTarget(address)) {
        if (target->port < 1 || target->port > 65535 || target->originForm.empty() || target->originForm[0] != '/')
            std::abort();
        // The host connected to is the host checked and classified.
        if (NormalizeHost(target->authority) != info.hostName) std::abort();
        (void)IsLoopbackHostName(NormalizeHost(target->authority));
    }
    Target t;
    (void)SplitAuthority(address, 0, t);
    return 0;
}
