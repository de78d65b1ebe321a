// qvtool proxy --home DIR [--port P] [--resolve HOST:PORT:ADDRESS]... [--handler none|rewrite]
//              [--resources DIR]
// Runs the protocol library in the foreground the way the program starts it: data files and
// settings of DIR (cache folder, cache switch, blocked hosts, upstream proxy), the game's host
// names, and the program's page handler (or none). Prints "listening on 127.0.0.1:PORT" first
// and runs until SIGINT or SIGTERM. A player can point another browser at it; tests drive the
// library as a whole through it. At the end the data files are saved, as at the program's exit.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include <vantwire.h>

#include "ToolCommand.h"
#include "core/AppFolders.h"
#include "core/Deployment.h"
#include "core/Startup.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "model/COnlineUsers.h"
#include "pages/PageHandler.h"

namespace qv::tool {
namespace {

struct Resolve {
    std::string host;
    int port = 0;
    std::string address;
};

bool ParsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(text);
    return port >= 1 && port <= 65535;
}

// HOST:PORT:ADDRESS, the address may itself hold colons (IPv6).
bool ParseResolve(const std::string& text, Resolve& out) {
    const size_t first = text.find(':');
    if (first == std::string::npos || first == 0) return false;
    const size_t second = text.find(':', first + 1);
    if (second == std::string::npos || second + 1 >= text.size()) return false;
    out.host = text.substr(0, first);
    out.address = text.substr(second + 1);
    if (out.address.size() > 2 && out.address.front() == '[' && out.address.back() == ']')
        out.address = out.address.substr(1, out.address.size() - 2);
    return ParsePort(text.substr(first + 1, second - first - 1), out.port);
}

// The one place where the tool chooses the page handler: the program's own rewriting, or none.
void InstallPageHandler(bool rewrite, TMyRegistry& settings, TQV& data) {
    if (rewrite) {
        InstallProgramOnlineList();
        ProgramOnlineUsers()->ReloadSettings(settings, data.usersDocument.root);
        InstallProgramPageHandler(settings, data);
    } else {
        QV_SetHandler(nullptr);
    }
}

int Usage(const char* problem, const std::string& detail) {
    std::fprintf(stderr, "qvtool proxy: %s%s\n", problem, detail.c_str());
    std::fprintf(stderr,
                 "usage: qvtool proxy --home DIR [--port P] [--resolve HOST:PORT:ADDRESS]... "
                 "[--handler none|rewrite] [--resources DIR]\n");
    return 2;
}

int RunProxy(const std::vector<std::string>& args) {
    CoreSession::Options options;
    int port = 0;
    bool rewrite = true;
    std::vector<Resolve> resolves;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--home" && hasValue) {
            options.programFolder = args[++i];
        } else if (a == "--resources" && hasValue) {
            options.resourceFolder = args[++i];
        } else if (a == "--port" && hasValue) {
            if (!ParsePort(args[++i], port)) return Usage("bad port ", args[i]);
        } else if (a == "--resolve" && hasValue) {
            Resolve r;
            if (!ParseResolve(args[++i], r)) return Usage("bad --resolve ", args[i]);
            resolves.push_back(r);
        } else if (a == "--handler" && hasValue) {
            const std::string mode = args[++i];
            if (mode != "none" && mode != "rewrite") return Usage("unknown handler ", mode);
            rewrite = mode == "rewrite";
        } else {
            return Usage("unknown argument ", a);
        }
    }
    if (options.programFolder.empty()) options.programFolder = DefaultProgramFolder();
    options.args = {"qvtool"};

    // The proxy's threads inherit this mask, so the signals reach only sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // A client running on the folder would lose what it saves, or this its changes.
    CDataFolderLock lock(options.programFolder);
    if (!ToolCommand::HoldDataFolder(lock, options.programFolder, "proxy")) return 1;
    CoreSession session(options);
    const Deployment& hosts = Hosts();
    QV_SetGameHosts(hosts.domainSuffix1.c_str(), hosts.domainSuffix2.c_str(), hosts.forumHost.c_str());
    QV_SetListenPort(port);
    for (const auto& r : resolves) QV_SetResolveOverride(r.host.c_str(), r.port, r.address.c_str());

    // As the program starts interception: upstream proxy, start, handler, cache settings and
    // the blocked-host check.
    StartInterception(session.Settings(), session.Data());
    InstallPageHandler(rewrite, session.Settings(), session.Data());
    const int listening = QV_GetListenPort();
    if (listening == 0) {
        std::fprintf(stderr, "qvtool proxy: cannot listen on 127.0.0.1:%d\n", port);
        StopInterception();
        return 1;
    }
    std::printf("listening on 127.0.0.1:%d\n", listening);
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    StopInterception();
    return session.Shutdown() ? 0 : 1;
}

const ToolCommand::Registrar kRegistrar(
    "proxy",
    "proxy --home DIR [--port P] [--resolve HOST:PORT:ADDRESS]... [--handler none|rewrite]   "
    "run the rewriting proxy in the foreground",
    &RunProxy);

}  // namespace
}  // namespace qv::tool
