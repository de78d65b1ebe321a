#pragma once
// `quovant --demo`: starts the bundled demo game site on a free loopback port and routes the
// game's hosts to it through the environment the interception reads (QUOVANT_RESOLVE,
// QUOVANT_PROXY, QUOVANT_DEMO_SITE), the same way scripts/run does. The site is stopped when
// this object goes, and dies with the client should the client die first.

#include <string>
#include <sys/types.h>

namespace qv {

class CDemoSite {
public:
    CDemoSite() = default;
    ~CDemoSite();
    CDemoSite(const CDemoSite&) = delete;
    CDemoSite& operator=(const CDemoSite&) = delete;

    // Starts the site and sets the environment. False (with a reason in Error()) when the
    // site program is not found or does not report its port within a few seconds.
    bool Start();
    // Stops the site (SIGTERM, then waits for it). Runs once.
    void Stop();

    int Port() const { return port_; }
    const std::string& Error() const { return error_; }

    // The routes for a site on 127.0.0.1:port, as QUOVANT_RESOLVE holds them.
    static std::string ResolveList(int port);

private:
    pid_t pid_ = -1;
    int out_ = -1;  // the site's standard output, kept open so that it never writes to a closed pipe
    int port_ = 0;
    std::string error_;
};

}  // namespace qv
