#pragma once
// The program's folders and its command line, as testable functions.

#include <array>
#include <string>
#include <vector>

namespace qv {

// The program folder (the user's data folder), with a trailing '/':
// $QUOVANT_HOME when set and not empty, else $XDG_DATA_HOME/quovant when XDG_DATA_HOME is an
// absolute path, else $HOME/.local/share/quovant. The arguments are the three variables'
// values (nullptr = unset).
std::string ProgramFolderFrom(const char* quovantHome, const char* xdgDataHome,
                              const char* home);
// The same from the process environment.
std::string DefaultProgramFolder();

// The variables the folder rules read (nullptr = unset).
struct FolderEnvironment {
    const char* quovantHome = nullptr;
    const char* xdgDataHome = nullptr;
    const char* xdgCacheHome = nullptr;
    const char* xdgStateHome = nullptr;
    const char* xdgRuntimeDir = nullptr;
    const char* home = nullptr;
};
// The process's own.
FolderEnvironment ProcessFolderEnvironment();

// Where the client writes. Caches go where the desktop expects things it may delete, the log
// where it keeps state, the instance socket where it keeps per-session files; the data folder
// keeps what must not be lost. $QUOVANT_HOME puts everything in that one folder (tests, a copy
// on a stick), as older versions did.
struct UserFolders {
    std::string data;          // the program folder, trailing '/'
    std::string imageCache;    // the default image cache folder (no trailing '/')
    std::string engineCache;   // the browser engine's disk cache (no trailing '/')
    std::string logFile;       // the log file
    std::string socketFolder;  // where the instance socket lives, trailing '/'
    bool oneFolder = false;    // everything below data
};
// The rule over the variables. An XDG variable counts only when it holds an absolute path
// (a relative one is ignored, as the desktop's base-folder rules ask):
// - QUOVANT_HOME set: data = it; image cache data/cache, engine cache data/engine/cache, log
//   data/quovant.log, socket in data;
// - else data = ProgramFolderFrom; caches below $XDG_CACHE_HOME/quovant (~/.cache/quovant) as
//   images and engine; the log $XDG_STATE_HOME/quovant/quovant.log
//   (~/.local/state/quovant); the socket in $XDG_RUNTIME_DIR, or in data without one.
UserFolders UserFoldersFrom(const FolderEnvironment& env);
// The folders of a program folder: the XDG set of the process's environment when it is the
// environment's data folder, else everything in programFolder (a folder named on a command
// line is one folder for everything, like QUOVANT_HOME).
UserFolders UserFoldersFor(const std::string& programFolder);
// Once at start, under the data folder's lock: what an older version kept in the data folder
// moves to the XDG folders. The image cache is renamed (copied and removed across file
// systems); the engine's cache is removed (it refills); quovant.log and quovant.log.1 are
// renamed. Nothing moves onto something already there, and nothing moves in one-folder mode.
// Returns one line for each step that failed (the old place is then left as it was).
std::vector<std::string> MoveToUserFolders(const UserFolders& folders);

// The read-only resource folder of the running program, with a trailing '/':
// ResourceFolderFor($QUOVANT_RESOURCES, ExecutableFolder()).
std::string ResourceFolder();
// The rule behind it, for a given override (nullptr or "" = none) and executable folder:
// - the override when given;
// - an installed program (<exe>/../share/quovant exists): that folder;
// - a program in a build folder (BuildSourceFolder finds the source tree): <source>/resources;
// - otherwise <exe>/../share/quovant all the same, so that a broken install fails visibly
//   instead of reading a source tree that may not match it.
std::string ResourceFolderFor(const char* override, const std::string& executableFolder);
// When executableFolder lies in a CMake build folder (a CMakeCache.txt in it or in a folder
// above), the source folder that build was made from (CMAKE_HOME_DIRECTORY), with a trailing
// '/'; else "".
std::string BuildSourceFolder(const std::string& executableFolder);
// The build folder (the one holding CMakeCache.txt) above executableFolder, with a trailing
// '/'; else "".
std::string BuildFolderOf(const std::string& executableFolder);
// The folder of the running executable (no trailing '/'); "" when it cannot be read.
std::string ExecutableFolder();

// The five folders created at start below the program folder, in creation order.
inline constexpr std::array<const char*, 5> kProgramFolders = {"ScreenShorts", "daylogs",
                                                               "plugins", "chatlog", "inf"};
// Folders below the program folder that others make when they need them: the default image
// cache and the browser engine's storage.
inline constexpr std::array<const char*, 2> kLaterFolders = {"cache", "engine"};
// Creates the program folder itself with its parents when missing (mode 0700; the data folder
// may not exist on a first start), then the five folders (one level each, only when missing,
// failures ignored, mode 0700). Those folders and kLaterFolders, when they already exist with
// access for group or others (made by an older version), are made private (0700).
void CreateProgramFolders(const std::string& programFolder);
// Creates path with its missing parents, each new level with mode 0700; an existing folder is
// left as it is. True when path is a folder afterwards.
bool MakePrivateFolder(const std::string& path);

// Whether files can be made in folder: a probe file is created and removed again (a read-only
// file system or a folder without write access answers false).
bool FolderWritable(const std::string& folder);

// The developer flag rule: exactly two elements (program + one argument) and the
// second is exactly "Developer=1".
bool IsDeveloperCommandLine(const std::vector<std::string>& args);
bool IsDeveloperCommandLine(int argc, const char* const* argv);

// Appends '/' when missing (an empty text stays empty).
std::string WithTrailingSlash(std::string path);

}  // namespace qv
