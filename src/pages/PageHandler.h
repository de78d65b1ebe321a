#pragma once
// The program's side of the protocol library: the page handler and the blocked-host check that
// the library calls on its threads, the cache settings, and the start and stop of interception.
//
// Thread safety: both callbacks read only the published PageSnapshot (PageSnapshot.h), never the
// documents; what a page changes outside itself goes back to the main thread as PageEffects
// through the poster of SetPageEffectsPoster (PageEffectsApply.h).

#include <cstdint>
#include <string>

namespace qv {

class TMyRegistry;
class TQV;

// The PageHandler of the library: rewrites the page with RewritePage and answers with a block
// from QV_GetBuffer holding the new text and a NUL. A rewriter failure answers the text as
// received; nothing ever escapes to the library.
void HandlePage(int32_t kind, const char* text, char** result, int32_t* size);

// The BlockedHostCheck of the library: 1 when the host names the same host as one of the
// non-empty texts of settings/BlockedHosts in the current snapshot, else 0. Both are compared
// normalised: letters in any case, without port, trailing dot, user information, and without
// an "http://" (any case) and a path, query or fragment around the host.
unsigned char IsHostBlocked(const char16_t* host);
// The same rule on a UTF-8 host, for callers and tests.
bool IsHostBlockedUtf8(const std::string& host);

// Rewrites a page as the handler does and returns the new text (no library block involved);
// effects are delivered as the handler delivers them.
std::string HandlePageText(int kind, const std::string& text);

// Publishes the snapshot of the program's objects and registers HandlePage and IsHostBlocked
// with the library. Used by the program's start and `qvtool proxy --handler rewrite`, which
// first install the program's online list as the parser of the chat page's block
// (InstallProgramOnlineList, SetOnlineBlockParser): the online list lies above the pages.
void InstallProgramPageHandler(TMyRegistry& settings, TQV& data);

// Cache settings to the library: the cache folder, the enabled flag and the host check
// (settings cacheDir and cacheEnabled). Publishes a fresh snapshot first, so a changed list of
// blocked hosts takes effect with the next request.
void ApplyCacheSettings(TMyRegistry& settings, TQV& data);

// Start of interception without the browser engine's parts (the engine's proxy and user agent
// are set by the browser host): the upstream proxy when proxyEnabled, QV_Start, the handler,
// the cache settings. StopInterception stops the library.
void StartInterception(TMyRegistry& settings, TQV& data);
void StopInterception();

// The library's side of removing an image everywhere: drops its cached copy (the browser host
// then removes the engine's own copy). address is the full image address (UTF-8).
void RemoveImageFromLibraryCache(const std::string& address);

// Gives unused heap memory back to the system (the main window's periodic trim).
void TrimMemory();

// UTF-16 to UTF-8 (unpaired surrogates become U+FFFD).
std::string Utf16ToUtf8(const char16_t* text);
std::u16string Utf8ToUtf16(const std::string& text);

}  // namespace qv
