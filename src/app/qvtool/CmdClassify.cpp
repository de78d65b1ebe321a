// qvtool classify URL
// Prints what the protocol library computes for a request of URL, on one line:
//   kind=K host=H key=K game=0|1 image=0|1 page=0|1
// kind is the page kind the page handler would get (-1 for every image and every non-page),
// key the image cache key. The game's host names are the deployment values.
#include <cstdio>
#include <string>
#include <vector>

#include <vantwire.h>

#include "ToolCommand.h"
#include "core/Deployment.h"

namespace qv::tool {
namespace {

int RunClassify(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: qvtool classify URL\n");
        return 2;
    }
    const Deployment& hosts = Hosts();
    QV_SetGameHosts(hosts.domainSuffix1.c_str(), hosts.domainSuffix2.c_str(), hosts.forumHost.c_str());
    const std::string& url = args[0];
    // Host and key ("/" + host + path) are no longer than the address ("http://" + host + path).
    std::vector<char> host(url.size() + 1), key(url.size() + 1);
    int32_t flags = 0;
    const int32_t kind = QV_Classify(url.c_str(), host.data(), static_cast<int32_t>(host.size()), key.data(),
                                     static_cast<int32_t>(key.size()), &flags);
    std::printf("kind=%d host=%s key=%s game=%d image=%d page=%d\n", kind, host.data(), key.data(),
                (flags & QV_FLAG_GAME_HOST) ? 1 : 0, (flags & QV_FLAG_IMAGE) ? 1 : 0, (flags & QV_FLAG_PAGE) ? 1 : 0);
    return 0;
}

const ToolCommand::Registrar kRegistrar("classify", "classify URL   page kind, host, cache key and flags of an address",
                                        &RunClassify);

}  // namespace
}  // namespace qv::tool
