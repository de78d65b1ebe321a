/*
 * Bridges the protocol library to the page rewriters. HandlePage is registered through
 * QV_SetHandler. It copies the page, runs RewritePage against the current PageSnapshot, answers
 * with a NUL-terminated block from QV_GetBuffer and then delivers the page's effects. Every
 * failure is logged and swallowed so no exception reaches the library. IsHostBlocked compares
 * normalised host names against the snapshot's blocked list. The install and cache functions
 * publish a fresh snapshot of the settings and data objects, then register the callbacks with the
 * library.
 */
#include "pages/PageHandler.h"

#include <climits>
#include <cstring>

#include <malloc.h>

#include <vantwire.h>

#include "core/Log.h"
#include "core/TMyRegistry.h"
#include "protocol/HostName.h"
#include "protocol/WideText.h"
#include "pages/PageEffectsApply.h"
#include "pages/PageRewriters.h"
#include "pages/PageSnapshot.h"

namespace qv {

namespace {

// Rewrites text for kind; on any failure the text as received and no effects.
std::string RewriteSafely(int kind, const char* text, size_t length, PageEffects& effects) {
    // Declared outside the try so the catch can reset it to the received text, discarding any
    // partial rewrite.
    std::string page(text, length);
    try {
        // The shared_ptr holds this snapshot for the whole rewrite, so a snapshot published
        // meanwhile cannot change the page halfway.
        const std::shared_ptr<const PageSnapshot> snapshot = CurrentPageSnapshot();
        RewritePage(page, kind, *snapshot, &effects);
    } catch (...) {
        LogSwallowed(LogCategory::Pages, "rewriting a page of kind " + std::to_string(kind));
        // The effects are reset as well, so a half-filled set from a failed rewrite is never
        // delivered.
        effects = PageEffects();
        page.assign(text, length);
    }
    return page;
}

void DeliverQuietly(PageEffects& effects) {
    try {
        DeliverPageEffects(std::move(effects));
    } catch (...) {
        // Losing one page's quick-use lists is better than failing the page.
        LogSwallowed(LogCategory::Pages, "delivering a page's effects");
    }
}

}  // namespace

void HandlePage(int32_t kind, const char* text, char** result, int32_t* size) {
    if (!result || !size) return;
    try {
        // A null text is handled as an empty page.
        const char* in = text ? text : "";
        PageEffects effects;
        const std::string page = RewriteSafely(kind, in, std::strlen(in), effects);
        // An empty answer would leave the library's block unfreed; the page then stays as it
        // was (it held nothing but what the clean-ups remove).
        if (page.empty() || page.size() > static_cast<size_t>(INT32_MAX - 2)) {
            *size = 0;
        } else {
            // One extra byte is requested for the terminating NUL; the size check above keeps this
            // addition within int32_t.
            int32_t request = static_cast<int32_t>(page.size()) + 1;
            char* block = QV_GetBuffer(&request);
            // A failed allocation answers size 0, the same answer the empty page gets.
            if (!block) {
                *size = 0;
            } else {
                std::memcpy(block, page.data(), page.size());
                // The NUL is written after the text but not counted in *size.
                block[page.size()] = '\0';
                *result = block;
                *size = static_cast<int32_t>(page.size());
            }
        }
        // Effects come from the rewrite, not from the answer, so they are delivered even when no
        // block was returned.
        DeliverQuietly(effects);
    } catch (...) {
        LogSwallowed(LogCategory::Pages, "the page handler");
        *size = 0;
    }
}

std::string HandlePageText(int kind, const std::string& text) {
    PageEffects effects;
    // Passes text.size() rather than strlen, so embedded NUL bytes reach RewritePage, which strips
    // them; HandlePage stops at the first NUL instead.
    std::string page = RewriteSafely(kind, text.c_str(), text.size(), effects);
    DeliverQuietly(effects);
    return page;
}

std::string Utf16ToUtf8(const char16_t* text) { return wire::Utf16ToUtf8(text); }

std::u16string Utf8ToUtf16(const std::string& text) { return wire::Utf8ToUtf16(text); }

bool IsHostBlockedUtf8(const std::string& host) {
    // Both sides normalised: no spelling of an address (case, port, trailing dot, a scheme or
    // path around the host) gets past an entry of the list.
    const std::string name = wire::HostOfAddress(host);
    // An address that yields no host name is never blocked, and empty list entries are skipped so
    // they cannot match it.
    if (name.empty()) return false;
    const std::shared_ptr<const PageSnapshot> snapshot = CurrentPageSnapshot();
    for (const auto& h : snapshot->blockedHosts)
        if (!h.empty() && wire::HostOfAddress(h) == name) return true;
    return false;
}

unsigned char IsHostBlocked(const char16_t* host) {
    // Any conversion or lookup failure answers 0 (not blocked), keeping exceptions off the
    // library's thread.
    try {
        return IsHostBlockedUtf8(Utf16ToUtf8(host)) ? 1 : 0;
    } catch (...) {
        LogSwallowed(LogCategory::Pages, "the blocked-host check");
        return 0;
    }
}

// The snapshot is published before the handler is registered, so the first page handled reads the
// program state of this call.
void InstallProgramPageHandler(TMyRegistry& settings, TQV& data) {
    PublishPageSnapshotFromProgram(settings, data);
    QV_SetHandler(&HandlePage);
    QV_SetBlockedHosts(&IsHostBlocked);
}

void ApplyCacheSettings(TMyRegistry& settings, TQV& data) {
    PublishPageSnapshotFromProgram(settings, data);
    // The library takes UTF-16 text, so the UTF-8 setting is converted first.
    const std::u16string dir = Utf8ToUtf16(settings.cacheDir);
    QV_SetCacheDirectory(dir.c_str());
    const unsigned char enabled = settings.cacheEnabled != 0 ? 1 : 0;
    QV_SetCacheEnabled(&enabled);
    QV_SetBlockedHosts(&IsHostBlocked);
}

void StartInterception(TMyRegistry& settings, TQV& data) {
    // The upstream proxy is set only with proxyEnabled, and before QV_Start.
    if (settings.proxyEnabled) QV_SetUpstreamProxy(settings.proxyHost.c_str(), settings.proxyPort);
    QV_Start();
    // The handler is registered after QV_Start; ApplyCacheSettings then publishes the snapshot and
    // sets the cache and host check.
    QV_SetHandler(&HandlePage);
    ApplyCacheSettings(settings, data);
}

void StopInterception() { QV_Stop(); }

void RemoveImageFromLibraryCache(const std::string& address) {
    const std::u16string wide = Utf8ToUtf16(address);
    QV_RemoveFromCache(wide.c_str());
}

// With a padding argument of 0, malloc_trim keeps no extra free space at the top of the heap when
// it returns memory.
void TrimMemory() { ::malloc_trim(0); }

}  // namespace qv
