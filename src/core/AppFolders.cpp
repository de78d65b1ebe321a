#include "core/AppFolders.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace qv {

std::string WithTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

std::string ProgramFolderFrom(const char* quovantHome, const char* xdgDataHome,
                              const char* home) {
    if (quovantHome && *quovantHome) return WithTrailingSlash(quovantHome);
    if (xdgDataHome && *xdgDataHome) {
        std::string x = xdgDataHome;
        while (x.size() > 1 && x.back() == '/') x.pop_back();
        if (x == "/") x.clear();
        return WithTrailingSlash(x + "/quovant");
    }
    std::string h = (home && *home) ? home : ".";
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    if (h == "/") h.clear();
    return WithTrailingSlash(h + "/.local/share/quovant");
}

std::string DefaultProgramFolder() {
    return ProgramFolderFrom(std::getenv("QUOVANT_HOME"), std::getenv("XDG_DATA_HOME"),
                             std::getenv("HOME"));
}

namespace {
std::string ExecutableFolder() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return p.parent_path().string();
}
bool IsDir(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}
}  // namespace

std::string ResourceFolder() {
    if (const char* env = std::getenv("QUOVANT_RESOURCES"); env && *env)
        return WithTrailingSlash(env);
    const std::string exe = ExecutableFolder();
    if (!exe.empty()) {
        if (IsDir(exe + "/../share/quovant")) return WithTrailingSlash(exe + "/../share/quovant");
        if (IsDir(exe + "/resources")) return WithTrailingSlash(exe + "/resources");
    }
#ifdef QV_SOURCE_DIR
    return WithTrailingSlash(std::string(QV_SOURCE_DIR) + "/resources");
#else
    return "resources/";
#endif
}

void CreateProgramFolders(const std::string& programFolder) {
    const std::string base = WithTrailingSlash(programFolder);
    // The data folder itself: created with its parents when missing, private to the user.
    {
        std::error_code ec;
        if (!base.empty() && !std::filesystem::exists(base, ec)) {
            std::filesystem::create_directories(base, ec);
            if (!ec) (void)::chmod(base.c_str(), 0700);
        }
    }
    for (const char* name : kProgramFolders) {
        const std::string p = base + name;
        struct stat st;
        if (::stat(p.c_str(), &st) == 0) continue;
        (void)::mkdir(p.c_str(), 0700);  // one level; failure ignored
    }
}

bool IsDeveloperCommandLine(const std::vector<std::string>& args) {
    return args.size() == 2 && args[1] == "Developer=1";
}

bool IsDeveloperCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> a;
    for (int i = 0; i < argc; ++i) a.emplace_back(argv[i] ? argv[i] : "");
    return IsDeveloperCommandLine(a);
}

}  // namespace qv
