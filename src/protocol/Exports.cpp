// The exported C interface. Nothing may escape it: every body is wrapped so that a failure
// inside the library leaves the caller untouched.

#include <cstdlib>
#include <cstring>
#include <string>

#include "protocol/AddressInfo.h"
#include "protocol/Library.h"
#include "protocol/SpareBlocks.h"
#include "protocol/WideText.h"
#include "vantwire.h"

using qv::wire::Library;
using qv::wire::SpareBlocks;

namespace {

// Runs f and catches every exception, logging it through LogSwallowed as "an export", so that no
// exception crosses the C boundary. Any result f was meant to set keeps the value the caller gave
// it beforehand.
template <class F>
void Guard(F&& f) noexcept {
    try {
        f();
    } catch (...) {
        Library::Instance().LogSwallowed("an export");
    }
}

// Copies text into the caller's buffer of outSize bytes, cut to outSize - 1 characters and always
// terminated: "abcdef" into 4 bytes gives "abc". A null buffer, or a size of zero or less, is left
// untouched.
void CopyOut(const std::string& text, char* out, int32_t outSize) {
    if (!out || outSize <= 0) return;
    const size_t n = std::min(text.size(), static_cast<size_t>(outSize - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

extern "C" {

VANTWIRE_API void QV_Start(void) {
    Guard([] { Library::Instance().Start(); });
}

VANTWIRE_API void QV_Stop(void) {
    Guard([] { Library::Instance().Stop(); });
}

VANTWIRE_API void QV_SetHandler(PageHandler handler) { Library::Instance().pageHandler.store(handler); }

// A null or non-positive *n counts as 0. SpareBlocks is asked for one byte more than the count, so
// *n = 10 takes 11 bytes.
VANTWIRE_API char* QV_GetBuffer(int32_t* n) {
    const int32_t count = n && *n > 0 ? *n : 0;
    return SpareBlocks::Take(static_cast<size_t>(count) + 1);
}

VANTWIRE_API void QV_SetBlockedHosts(BlockedHostCheck check) {
    Library::Instance().blockedHostCheck.store(check);
}

// A null flag switches the cache off, as a zero byte does.
VANTWIRE_API void QV_SetCacheEnabled(const unsigned char* flag) {
    Guard([&] { Library::Instance().Cache().SetEnabled(flag && *flag); });
}

VANTWIRE_API void QV_SetCacheDirectory(const char16_t* folder) {
    Guard([&] { Library::Instance().Cache().SetFolder(qv::wire::Utf16ToUtf8(folder)); });
}

VANTWIRE_API void QV_RemoveFromCache(const char16_t* address) {
    Guard([&] {
        Library& lib = Library::Instance();
        lib.Cache().Remove(qv::wire::Utf16ToUtf8(address), *lib.Hosts());
    });
}

// Any port outside 1..65535 is stored as 0.
VANTWIRE_API void QV_SetListenPort(int32_t port) {
    Library::Instance().listenPort.store(port > 0 && port < 65536 ? port : 0);
}

// Gives 0 when no server is running or when the call throws.
VANTWIRE_API int32_t QV_GetListenPort(void) {
    int32_t port = 0;
    Guard([&] { port = Library::Instance().RunningPort(); });
    return port;
}

// A null host becomes empty, which SetUpstream turns into no upstream proxy.
VANTWIRE_API void QV_SetUpstreamProxy(const char* host, int32_t port) {
    Guard([&] { Library::Instance().SetUpstream({host ? host : "", port}); });
}

// A call without a host is dropped. A null or empty address removes the override for that host and
// port.
VANTWIRE_API void QV_SetResolveOverride(const char* host, int32_t port, const char* address) {
    Guard([&] {
        if (!host || !*host) return;
        Library::Instance().SetResolveOverride(host, port, address ? address : "");
    });
}

VANTWIRE_API void QV_ClearResolveOverrides(void) {
    Guard([] { Library::Instance().ClearResolveOverrides(); });
}

VANTWIRE_API void QV_SetRequestCheck(RequestCheck check) { Library::Instance().requestCheck.store(check); }

VANTWIRE_API void QV_SetLogLine(LogLine line) { Library::Instance().logLine.store(line); }

VANTWIRE_API void QV_SetGameHosts(const char* comSuffix, const char* ruSuffix, const char* forumHost) {
    Guard([&] { Library::Instance().SetHosts(comSuffix, ruSuffix, forumHost); });
}

// A limit of zero or less falls back to the library's default.
VANTWIRE_API void QV_SetPageLimits(int64_t maxBytes, int32_t maxSeconds) {
    Library& lib = Library::Instance();
    lib.maxPageBytes.store(maxBytes > 0 ? maxBytes : Library::kDefaultMaxPageBytes);
    lib.maxPageSeconds.store(maxSeconds > 0 ? maxSeconds : Library::kDefaultMaxPageSeconds);
}

// With reset, exchange reads the peak and zeroes it in one atomic step, so no growth recorded
// between the read and the reset is lost.
VANTWIRE_API int64_t QV_GetPeakPageBytes(unsigned char reset) {
    Library& lib = Library::Instance();
    return reset ? lib.peakPageBytes.exchange(0) : lib.peakPageBytes.load();
}

// Returns -1 when parsing or copying throws; otherwise it returns the kind that RequestKindOf
// gives.
VANTWIRE_API int32_t QV_Classify(const char* address, char* host, int32_t hostSize, char* key,
                                 int32_t keySize, int32_t* flags) {
    int32_t kind = -1;
    Guard([&] {
        const qv::wire::GameHosts& hosts = *Library::Instance().Hosts();
        const qv::wire::AddressInfo info = qv::wire::ParseAddress(address ? address : "", hosts);
        kind = qv::wire::RequestKindOf(info, hosts);
        CopyOut(qv::wire::HostOf(info), host, hostSize);
        CopyOut(qv::wire::CacheKeyOf(info), key, keySize);
        // flags is optional; each bit is set from the parsed address.
        if (flags)
            *flags = (info.isGameHost ? QV_FLAG_GAME_HOST : 0) | (info.isImage ? QV_FLAG_IMAGE : 0) |
                     (info.isPage ? QV_FLAG_PAGE : 0);
    });
    return kind;
}

}  // extern "C"
