#ifndef VANTWIRE_H
#define VANTWIRE_H
/*
 * vantwire: the protocol library.
 *
 * The library runs a forward HTTP proxy on 127.0.0.1 that the browser engine is pointed at.
 * Every "http" request passes through it: the address is classified into a page kind, game
 * images are answered from and stored into a disk cache, the program may refuse hosts and
 * requests, and the text of every game page of a known kind is held back until it is
 * complete, handed to the program's page handler and served as the handler returns it.
 * CONNECT (https) is tunnelled untouched, to the TLS ports 443 and 8443 of hosts that are
 * not loopback addresses, or to any host and port that a resolve override names.
 *
 * Every export may be called at any time, from any thread; none returns a status, none lets
 * an exception out, none blocks the caller for long (QV_Stop waits for the proxy's threads).
 *
 * Texts: "wide" texts are NUL-terminated UTF-16 (char16_t). Texts of the exports marked
 * "platform" are NUL-terminated UTF-8. Page text is 8-bit bytes (Windows-1251) as received.
 *
 * What the browser gets besides the origin's answers: a request that is not a well-formed
 * absolute "http://" request, or whose header exceeds 32 KB or body 16 MB, gets
 * "400 Bad Request" and the connection is closed; an origin that cannot be reached, or that
 * breaks off before anything was passed on, gives "502 Bad Gateway"; a refused host or request
 * gives "403 Forbidden". All three carry a one-line plain-text body. A browser connection idle
 * for 60 s, and an origin or browser that makes no progress for 120 s, are closed. The library
 * never shows a window.
 */

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdint.h>
#include <uchar.h>
#endif

#if defined(VANTWIRE_BUILDING)
#define VANTWIRE_API __attribute__((visibility("default")))
#else
#define VANTWIRE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Page kinds: the value the page handler receives. The program's rewriter dispatch switches
 * on the same numbers. -1 means "not a page to rewrite". */
enum {
    pkNone = -1,
    pkButtonsBattle = 0,
    pkButtonsList = 3,
    pkChat = 4,
    pkChatAutofluder = 5,
    pkLogs = 6,
    pkClans = 7,
    pkMain = 8,
    pkShop = 9,
    pkZayavka = 10,
    pkDungeon = 11,
    pkInf = 16,
    pkInfAffair = 17,
    pkAlchList = 18,
    pkHouse = 19,
    pkBattleHtml = 21,
    pkFramework = 22,
    pkSmiles = 23,
    pkForum = 24
};

/*
 * Page handler, called once per game page of a known kind when its text is complete, on one
 * of the proxy's threads, possibly for several pages at once, without any lock of the library
 * held. Such a page (an answer with a body to a request whose address has a page kind >= 0,
 * redirects excepted) is held back whole, gzip or deflate coding undone, and served with the
 * handler's text (or its own) and a correct Content-Length: the browser never sees part of it
 * before it is complete. Every other answer streams through unchanged.
 *   kind   the page kind (never negative);
 *   text   the page text, NUL-terminated, holding no other NUL byte (NUL bytes of the received
 *          text are removed before the call); valid only during the call;
 *   result slot for the new text (null on entry);
 *   size   on entry the length of text in bytes.
 * To replace the page: take a block from QV_GetBuffer, write the new text into it, store the
 * block in *result and the new length (> 0) in *size; the library copies that many bytes and
 * frees the block. With *size <= 0 on return the page stays as it was and *result is neither
 * read nor freed.
 */
typedef void (*PageHandler)(int32_t kind, const char* text, char** result, int32_t* size);

/* Blocked-host check: called with the host of the address (wide text, normalised: lower case,
 * without user information, port and trailing dot; empty when the address has none) at the
 * start of every request that is not answered from the image cache, CONNECT included; nonzero
 * refuses the request: nothing is sent to the network and the browser gets a short
 * "403 Forbidden" answer. Runs on the proxy's threads, possibly for several requests at once. */
typedef unsigned char (*BlockedHostCheck)(const char16_t* host);

/* Platform: request check, called for every request that is about to go to the network
 * (after the blocked-host check), with the method ("GET", "POST", "CONNECT"...), the address
 * as the browser sent it (absolute "http://..." form, or "host:port" for CONNECT) and the
 * request body (bodySize bytes, may hold NUL bytes; not NUL-terminated when bodySize > 0).
 * Nonzero refuses the request: the browser gets a short "403 Forbidden" answer. */
typedef unsigned char (*RequestCheck)(const char* method, const char* address, const char* body,
                                      int32_t bodySize);

/* Platform: log line, called from the library's threads for a failure it swallowed so that the
 * proxy goes on (a connection that ended on an error, a callback that threw). level: 0 debug,
 * 1 info, 2 warning, 3 error; message: one UTF-8 line that names what failed, never a request's
 * headers or body. */
typedef void (*LogLine)(int32_t level, const char* message);

/* Starts the proxy on 127.0.0.1 (the port of QV_SetListenPort, an ephemeral one by default)
 * with a small thread pool. A second call while it runs does nothing. When the port cannot be
 * bound the proxy does not run and QV_GetListenPort answers 0. */
VANTWIRE_API void QV_Start(void);

/* Stops the proxy: closes every connection and joins the proxy's threads. The callbacks
 * registered stay registered. */
VANTWIRE_API void QV_Stop(void);

/* Replaces the page handler; null switches page rewriting off (pages are still held whole and
 * served unchanged, NUL bytes included). */
VANTWIRE_API void QV_SetHandler(PageHandler handler);

/* A new uninitialised block of *n + 1 bytes from the library's allocator (malloc), for the page
 * handler's result. *n is not changed; a negative *n counts as 0. */
VANTWIRE_API char* QV_GetBuffer(int32_t* n);

/* Replaces the blocked-host check; null switches host blocking off. */
VANTWIRE_API void QV_SetBlockedHosts(BlockedHostCheck check);

/* Switches the image cache on (*flag nonzero) or off. Without a cache folder the cache stays
 * off. Switching it on creates the folder with its missing parents.
 * While the cache is on, an image of a game host (path naming .png, .jpg or .gif; the key is
 * "/" + the normalised host + the path without its query, the file folder + key, so each host
 * has its own folder) is handled so:
 *   - a GET or HEAD whose key is cached (in memory, or a file or folder exists at its path) is
 *     answered without the network: "HTTP/1.1 200 OK", Content-Length, Expires: Sat, 17 Jun
 *     2020 07:41:30 GMT, Last-Modified: Wed, 09 Mar 2005 15:56:12 GMT, Content-Type: image/png;
 *     an image read from disk once is kept in memory and served from there afterwards;
 *   - otherwise it passes through unchanged, and a complete "200" answer to a GET that starts
 *     with GIF89, FF D8 FF E0 or 89 50 4E 47 is stored in a new file (never replacing one).
 * Keys that could leave the folder (a ".." segment, a backslash) are neither stored nor served.
 * The blocked-host check is not asked for images answered from the cache. */
VANTWIRE_API void QV_SetCacheEnabled(const unsigned char* flag);

/* Sets the image cache folder (wide text, without a trailing separator). An empty text switches
 * the cache off; a new folder is created when the cache is on. */
VANTWIRE_API void QV_SetCacheDirectory(const char16_t* folder);

/* Drops the cached copy (in memory and on disk) of the game image at this full address; any
 * other address does nothing. */
VANTWIRE_API void QV_RemoveFromCache(const char16_t* address);

/* ---- Platform exports ------------------------------------------------------------------ */

/* Platform: the port QV_Start binds (0, the default, picks a free one). Takes effect at the
 * next QV_Start. */
VANTWIRE_API void QV_SetListenPort(int32_t port);

/* Platform: the port the running proxy listens on, 0 when it does not run. */
VANTWIRE_API int32_t QV_GetListenPort(void);

/* Platform: sends every request through an upstream HTTP proxy at host:port (UTF-8 host); a null
 * or empty host, or a port <= 0, connects directly again. Affects connections opened later. */
VANTWIRE_API void QV_SetUpstreamProxy(const char* host, int32_t port);

/* Platform: resolve override, like curl's --resolve: connections to host:port go to address
 * (an IP address or a name; UTF-8) instead of what the name resolves to. An empty or null
 * address removes the override of host:port. */
VANTWIRE_API void QV_SetResolveOverride(const char* host, int32_t port, const char* address);

/* Platform: removes every resolve override. */
VANTWIRE_API void QV_ClearResolveOverrides(void);

/* Platform: replaces the request check; null switches it off. */
VANTWIRE_API void QV_SetRequestCheck(RequestCheck check);

/* Platform: replaces the log line callback; null writes warnings and errors to the error output. */
VANTWIRE_API void QV_SetLogLine(LogLine line);

/* Platform: the game's host names (UTF-8, deployment values): the two domain suffixes with their
 * leading dot (".arenagame.com", ".arenagame.ru" by default) and the forum host
 * ("forum.arenagame.com" by default). A host is a game host when it equals a domain or ends
 * with "." + the domain (letters in any case, port and trailing dot ignored); the forum host
 * must be equal. A null text keeps that value; an empty suffix matches no host. */
VANTWIRE_API void QV_SetGameHosts(const char* comSuffix, const char* ruSuffix,
                                  const char* forumHost);

/* Platform: limits of a held game page: at most maxBytes received or unpacked (an answer
 * announced larger passes through unchanged without the page handler; one that grows past it
 * while held, or that unpacks to more, is answered 502 or passed on unchanged), and at most
 * maxSeconds from its answer's header to its last byte (then 502). A value <= 0 restores the
 * default (16 MB, 120 s). */
VANTWIRE_API void QV_SetPageLimits(int64_t maxBytes, int32_t maxSeconds);
/* Platform: the most bytes one held page has occupied since the last reset (received storage
 * plus unpacked text); nonzero reset starts a new count. For tests and diagnostics. */
VANTWIRE_API int64_t QV_GetPeakPageBytes(unsigned char reset);

/* Platform: classification of an address (UTF-8) as the proxy computes it for a request.
 * Answers the page kind the page handler would get (-1 for every image and every non-page).
 * host and key (the image cache key: "/" + host + path, an image's query cut off; empty
 * without a host) are written
 * NUL-terminated and cut to hostSize / keySize bytes; either may be null. *flags (may be null)
 * gets QV_FLAG_GAME_HOST | QV_FLAG_IMAGE | QV_FLAG_PAGE as they apply. */
enum { QV_FLAG_GAME_HOST = 1, QV_FLAG_IMAGE = 2, QV_FLAG_PAGE = 4 };
VANTWIRE_API int32_t QV_Classify(const char* address, char* host, int32_t hostSize, char* key,
                                 int32_t keySize, int32_t* flags);

#ifdef __cplusplus
}
#endif

#endif /* VANTWIRE_H */
