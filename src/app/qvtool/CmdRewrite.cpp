// qvtool rewrite --home DIR --kind N [--city NAME] [--resources DIR]
// Reads a game page (Windows-1251) from standard input, runs the program's page handler on it as
// page kind N with the settings and data files of DIR, and writes the result to standard output.
// The data files are only read: nothing in DIR is created or changed.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "core/AppFolders.h"
#include "core/CResource.h"
#include "core/CXMLWraper.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "model/COnlineUsers.h"
#include "pages/PageHandler.h"
#include "pages/PageSnapshot.h"

namespace qv::tool {
namespace {

// Loads a data file of the program folder; when it is missing, the default the program would
// start from (the resource folder's copy), else an empty document. Nothing is written.
void LoadIfPresent(CXMLWraper& holder, const std::string& home, const char* relative) {
    std::string bytes;
    if (ReadWholeFile(home + relative, bytes) && holder.LoadFromBytes(bytes)) return;
    if (auto shipped = Resources().FilePath(relative))
        if (ReadWholeFile(*shipped, bytes) && holder.LoadFromBytes(bytes)) return;
    holder.Reset();
}

int RunRewrite(const std::vector<std::string>& args) {
    std::string home, city, resources;
    bool haveKind = false, haveCity = false;
    long kind = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--home" && hasValue) {
            home = args[++i];
        } else if (a == "--city" && hasValue) {
            city = args[++i];
            haveCity = true;
        } else if (a == "--resources" && hasValue) {
            resources = args[++i];
        } else if (a == "--kind" && hasValue) {
            char* end = nullptr;
            const std::string& v = args[++i];
            kind = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || kind < 0 || kind > 1000) {
                std::fprintf(stderr, "qvtool rewrite: bad page kind '%s'\n", v.c_str());
                return 2;
            }
            haveKind = true;
        } else {
            std::fprintf(stderr, "qvtool rewrite: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (home.empty() || !haveKind) {
        std::fprintf(stderr, "usage: qvtool rewrite --home DIR --kind N [--city NAME] [--resources DIR]\n");
        return 2;
    }
    home = WithTrailingSlash(home);
    if (!resources.empty()) SetResourceFolder(resources);

    TMyRegistry settings(home, /*createFolders=*/false);
    CXMLWraper users, common;
    LoadIfPresent(users, home, kUsersFile);
    LoadIfPresent(common, home, kCommonFile);
    settings.Load(users);
    Deployment hosts;
    hosts.LoadFrom(common.root.child("hosts"));
    SetHosts(hosts);
    const std::string cityName = haveCity ? Cp1251::FromUtf8(city) : std::string();
    PublishPageSnapshot(BuildPageSnapshot(settings, cityName, users.root, common.root, false, Resources(), Hosts()));
    // The chat page's online block goes through the program's online list, as in the client.
    InstallProgramOnlineList();
    ProgramOnlineUsers()->ReloadSettings(settings, users.root);

    std::string page((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    // The library hands the handler the text without NUL bytes.
    std::erase(page, '\0');

    char* result = nullptr;
    int32_t size = static_cast<int32_t>(page.size());
    HandlePage(static_cast<int32_t>(kind), page.c_str(), &result, &size);
    if (size > 0 && result) {
        std::fwrite(result, 1, static_cast<size_t>(size), stdout);
        std::free(result);  // the block came from the library's allocator (malloc)
    } else {
        std::fwrite(page.data(), 1, page.size(), stdout);
    }
    std::fflush(stdout);
    return 0;
}

const ToolCommand::Registrar kRegistrar(
    "rewrite",
    "rewrite --home DIR --kind N [--city NAME] [--resources DIR]   rewrite a page from stdin as page kind N",
    &RunRewrite);

}  // namespace
}  // namespace qv::tool
