/*
 * Works out where the program keeps its data, caches, log and socket from environment variables.
 * QUOVANT_HOME puts everything in one folder; otherwise XDG variables or HOME subfolders are used.
 * It also finds the executable's folder and, for programs run from a CMake build tree, the source
 * folder, in order to locate resources. Other functions create the program folders with owner-only
 * permissions, move files from the one-folder layout to the split one, and probe whether a folder
 * is writable.
 */
#include "core/AppFolders.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace qv {

std::string WithTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

namespace {
// A folder without trailing separators ("/" becomes "", so that appending "/x" gives "/x").
std::string Trimmed(std::string x) {
    while (x.size() > 1 && x.back() == '/') x.pop_back();
    // The loop leaves at most one slash, so '///' becomes '/' and then ''.
    if (x == "/") x.clear();
    return x;
}
bool Absolute(const char* v) { return v && v[0] == '/'; }
// $VAR/quovant when VAR holds an absolute path, else $HOME/<fallback>/quovant (no trailing '/').
std::string XdgFolder(const char* var, const char* home, const char* fallback) {
    // A relative XDG value is ignored: XDG_DATA_HOME=data falls through to
    // $HOME/.local/share/quovant. A missing or empty HOME uses '.'.
    if (Absolute(var)) return Trimmed(var) + "/quovant";
    const std::string h = Trimmed((home && *home) ? home : ".");
    return h + "/" + fallback + "/quovant";
}
}  // namespace

std::string ProgramFolderFrom(const char* quovantHome, const char* xdgDataHome,
                              const char* home) {
    // A set QUOVANT_HOME is used as given, relative or not, and only gains a trailing '/'.
    if (quovantHome && *quovantHome) return WithTrailingSlash(quovantHome);
    return WithTrailingSlash(XdgFolder(xdgDataHome, home, ".local/share"));
}

std::string DefaultProgramFolder() {
    return ProgramFolderFrom(std::getenv("QUOVANT_HOME"), std::getenv("XDG_DATA_HOME"),
                             std::getenv("HOME"));
}

FolderEnvironment ProcessFolderEnvironment() {
    FolderEnvironment e;
    e.quovantHome = std::getenv("QUOVANT_HOME");
    e.xdgDataHome = std::getenv("XDG_DATA_HOME");
    e.xdgCacheHome = std::getenv("XDG_CACHE_HOME");
    e.xdgStateHome = std::getenv("XDG_STATE_HOME");
    e.xdgRuntimeDir = std::getenv("XDG_RUNTIME_DIR");
    e.home = std::getenv("HOME");
    return e;
}

namespace {
// In the one-folder layout, a data folder of '/q' gives /q/cache, /q/engine/cache and
// /q/quovant.log, and the socket goes in /q/ itself.
UserFolders OneFolder(const std::string& data) {
    UserFolders f;
    f.data = WithTrailingSlash(data);
    f.imageCache = f.data + "cache";
    f.engineCache = f.data + "engine/cache";
    f.logFile = f.data + "quovant.log";
    f.socketFolder = f.data;
    f.oneFolder = true;
    return f;
}
}  // namespace

UserFolders UserFoldersFrom(const FolderEnvironment& env) {
    const std::string data = ProgramFolderFrom(env.quovantHome, env.xdgDataHome, env.home);
    if (env.quovantHome && *env.quovantHome) return OneFolder(data);
    UserFolders f;
    f.data = data;
    const std::string cache = XdgFolder(env.xdgCacheHome, env.home, ".cache");
    f.imageCache = cache + "/images";
    f.engineCache = cache + "/engine";
    f.logFile = XdgFolder(env.xdgStateHome, env.home, ".local/state") + "/quovant.log";
    // A relative XDG_RUNTIME_DIR is ignored, and the socket goes in the data folder instead.
    f.socketFolder = Absolute(env.xdgRuntimeDir) ? WithTrailingSlash(Trimmed(env.xdgRuntimeDir)) : data;
    return f;
}

UserFolders UserFoldersFor(const std::string& programFolder) {
    const FolderEnvironment env = ProcessFolderEnvironment();
    UserFolders f = UserFoldersFrom(env);
    // A folder equal to the computed data folder, compared with a trailing '/', keeps the split
    // layout; any other folder puts everything inside it.
    if (programFolder.empty() || WithTrailingSlash(programFolder) == f.data) return f;
    return OneFolder(programFolder);
}

std::vector<std::string> MoveToUserFolders(const UserFolders& f) {
    namespace fs = std::filesystem;
    std::vector<std::string> failures;
    // In the one-folder layout the old paths are the current ones, so nothing moves.
    if (f.oneFolder) return failures;
    std::error_code ec;
    auto move = [&](const std::string& from, const std::string& to, bool folder) {
        std::error_code e;
        // Only an existing item of the expected kind moves, and nothing already at the destination
        // is overwritten.
        if (!(folder ? fs::is_directory(from, e) : fs::is_regular_file(from, e))) return;
        if (fs::exists(to, e)) return;
        MakePrivateFolder(fs::path(to).parent_path().string());
        fs::rename(from, to, e);
        if (!e) return;
        // A failed copy has its partial destination removed, and the original rename error is
        // reported.
        if (e == std::errc::cross_device_link) {
            // Another file system: copy, and remove the old copy only when all of it arrived.
            std::error_code c;
            fs::copy(from, to, fs::copy_options::recursive, c);
            if (!c) {
                fs::remove_all(from, c);
                return;
            }
            fs::remove_all(to, c);
        }
        failures.push_back("cannot move " + from + " to " + to + ": " + e.message());
    };
    move(f.data + "cache", f.imageCache, true);
    move(f.data + "quovant.log", f.logFile, false);
    move(f.data + "quovant.log.1", f.logFile + ".1", false);
    // The old engine cache is deleted rather than moved, and a failed removal is reported.
    const std::string oldEngineCache = f.data + "engine/cache";
    if (fs::is_directory(oldEngineCache, ec)) {
        fs::remove_all(oldEngineCache, ec);
        if (ec) failures.push_back("cannot remove " + oldEngineCache + ": " + ec.message());
    }
    return failures;
}

std::string ExecutableFolder() {
    std::error_code ec;
    // Reads the /proc/self/exe link; any error gives an empty string.
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return p.parent_path().string();
}

namespace {
bool IsDir(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}
bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}
std::string Normal(const std::filesystem::path& p) {
    return WithTrailingSlash(p.lexically_normal().string());
}
}  // namespace

std::string BuildFolderOf(const std::string& executableFolder) {
    if (executableFolder.empty()) return {};
    std::filesystem::path dir = std::filesystem::path(executableFolder).lexically_normal();
    // Build programs sit a few levels below the build folder (src/app, tests/e2e, ...).
    for (int level = 0; level < 8 && !dir.empty(); ++level) {
        if (IsFile(dir / "CMakeCache.txt")) return Normal(dir);
        if (dir == dir.root_path()) break;
        dir = dir.parent_path();
    }
    return {};
}

std::string BuildSourceFolder(const std::string& executableFolder) {
    const std::string build = BuildFolderOf(executableFolder);
    if (build.empty()) return {};
    std::ifstream cache(build + "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:";
    for (std::string line; std::getline(cache, line);) {
        // Only a line starting with CMAKE_HOME_DIRECTORY: counts. The value is everything after
        // the first '=', and an empty value or a missing folder gives ''.
        if (line.compare(0, key.size(), key) != 0) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos || eq + 1 >= line.size()) return {};
        const std::string source = line.substr(eq + 1);
        return IsDir(source) ? Normal(source) : std::string();
    }
    return {};
}

std::string ResourceFolderFor(const char* override, const std::string& executableFolder) {
    // The lookup order is the override, then ../share/quovant beside the executable, then the
    // source tree's resources folder. Without a known executable folder the relative 'resources/'
    // is used.
    if (override && *override) return WithTrailingSlash(override);
    if (executableFolder.empty()) return "resources/";
    const std::filesystem::path installed =
        std::filesystem::path(executableFolder) / ".." / "share" / "quovant";
    if (IsDir(installed)) return Normal(installed);
    const std::string source = BuildSourceFolder(executableFolder);
    if (!source.empty() && IsDir(source + "resources")) return source + "resources/";
    // When neither folder exists, the installed path is still returned.
    return Normal(installed);
}

std::string ResourceFolder() {
    return ResourceFolderFor(std::getenv("QUOVANT_RESOURCES"), ExecutableFolder());
}

void CreateProgramFolders(const std::string& programFolder) {
    const std::string base = WithTrailingSlash(programFolder);
    // The data folder itself: created with its parents when missing, private to the user.
    {
        std::error_code ec;
        // Only a missing data folder is created and set to 0700; an existing one keeps its mode
        // here.
        if (!base.empty() && !std::filesystem::exists(base, ec)) {
            std::filesystem::create_directories(base, ec);
            if (!ec) (void)::chmod(base.c_str(), 0700);
        }
    }
    auto makePrivate = [](const std::string& p) {
        struct stat st;
        // Only a real folder of ours; a link is followed by nobody's chmod here.
        if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 077) != 0)
            (void)::chmod(p.c_str(), st.st_mode & 0700);
    };
    // Existing program folders lose their group and other bits. A missing one is made one level
    // deep with mode 0700, so a missing parent leaves it uncreated.
    for (const char* name : kProgramFolders) {
        const std::string p = base + name;
        struct stat st;
        if (::stat(p.c_str(), &st) == 0) {
            makePrivate(p);
            continue;
        }
        (void)::mkdir(p.c_str(), 0700);  // one level; failure ignored
    }
    // These folders are only tightened when present and are never created here.
    for (const char* name : kLaterFolders) makePrivate(base + name);
}

bool MakePrivateFolder(const std::string& path) {
    if (path.empty()) return false;
    std::string part;
    size_t from = 0;
    // Creates each prefix in turn, so 'a/b/c' makes 'a', 'a/b' and 'a/b/c'. An existing prefix is
    // accepted; any other mkdir error returns false.
    while (from <= path.size()) {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        part = path.substr(0, slash);
        from = slash + 1;
        if (part.empty()) continue;  // the root
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    // EEXIST also passes when a file sits at the path, so this stat confirms that the path is a
    // folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderWritable(const std::string& folder) {
    // mkstemp replaces the XXXXXX with a unique name, so the probe never clashes with an existing
    // file. The probe file is removed at once.
    std::string name = WithTrailingSlash(folder) + ".write-probe-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(name.c_str());
    return true;
}

bool IsDeveloperCommandLine(const std::vector<std::string>& args) {
    // Only exactly one argument spelled Developer=1 counts; any extra argument gives false.
    return args.size() == 2 && args[1] == "Developer=1";
}

bool IsDeveloperCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> a;
    for (int i = 0; i < argc; ++i) a.emplace_back(argv[i] ? argv[i] : "");
    return IsDeveloperCommandLine(a);
}

}  // namespace qv
