#pragma once
// The engine's side of interception: the protocol library is started with the program's page
// handler, the engine is pointed at it before any page exists, the upstream proxy and the
// resolve overrides come from the settings, and the engine's cookies are kept in step with the
// cookie store of the client's own HTTP requests.

#include <QString>

namespace qv {

class TMyRegistry;
class TQV;

class CInterception {
public:
    // Start of interception (start step 11). Returns the port the library listens on (0 when
    // it could not start; pages then load without rewriting).
    static int Start(TMyRegistry& settings, TQV& data);
    // Connects the engine's cookie store with the HTTP helpers' store (after the profile
    // exists).
    static void ShareCookies();
    // Stops the library (the last shutdown step).
    static void Stop();
    // The image context menu's "remove from cache": the library's cache copy of the address.
    static void RemoveImageEverywhere(const QString& address);
    // Removes every cookie of the game's domains from the engine (and so from the HTTP helpers'
    // store): those of one host and those set for the whole domain. Answers the text to show.
    static QString ClearGameCookies();
    // The engine's temporary files (its cache folder, never the cookies or site storage kept
    // beside it); answers the text to show with the number of files removed.
    static QString ClearBrowserCache();
    // The image cache folder emptied (its "smile" folders kept); answers the text to show.
    static QString ClearImageCacheFolder(const QString& folder);
};

}  // namespace qv
