#pragma once
// The demo's offer of a new client version, for trying the client's updater. Off unless the
// environment variable QUOVANT_DEMO_UPDATE is set when the site starts:
//   signed    the version check (/check.php on the home host) names version 9.9.9.9, and
//             /data/zerizavidu.exe is the update signed with the demo's key (demo/update-key);
//   tampered  the same answer, but /data/zerizavidu.exe is a copy changed after signing,
//             served with the genuine signature: the client must refuse it.
// Both files are also always served at their own addresses (/data/... and /data/tampered/...).

#include <string>

namespace qvdemo {

class UpdateOffer {
public:
    // "signed", "tampered" or "" (off), from QUOVANT_DEMO_UPDATE.
    static std::string Mode();
    // The version check's answer: empty when no update is offered.
    static std::string VersionAnswer(const std::string& mode);
    // The path below the home folder that answers a request path.
    static std::string FilePath(const std::string& mode, const std::string& path);
};

}  // namespace qvdemo
