#pragma once
#include <string>
#include <vector>

#include "core/CDataFolderLock.h"

namespace qv::tool {

// A qvtool subcommand. Each command lives in its own source file and registers itself with
// a static ToolCommand::Registrar, so commands are added without editing a shared list.
using CommandFn = int (*)(const std::vector<std::string>& args);

class ToolCommand {
public:
    struct Entry {
        const char* name;
        const char* usage;
        CommandFn fn;
    };
    struct Registrar {
        Registrar(const char* name, const char* usage, CommandFn fn);
    };
    static const std::vector<Entry>& All();
    static const Entry* Find(const std::string& name);

    // The options a usage line names ("--home", "--port", ...), in order, each once: the words
    // of the command part (before the three blanks that start the description) that begin with
    // "--", without the brackets and dots around them.
    static std::vector<std::string> OptionsOf(const char* usage);
    // The bash completion script: command names (and --help, --version) for the first word, the
    // command's options after it, file names where an option or argument takes a value.
    static std::string BashCompletion();

    // Takes the data folder's lock for a command that loads and saves the data files (making
    // the folder first, as the program does); false, with the reason on stderr, while a client
    // or another command holds it. A folder that cannot hold a lock file is used without one.
    static bool HoldDataFolder(CDataFolderLock& lock, const std::string& folder, const char* command);
};

} // namespace qv::tool
