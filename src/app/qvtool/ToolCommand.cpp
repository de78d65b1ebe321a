/*
 * Keeps the table of qvtool subcommands and builds on it. Each command's static Registrar fills
 * the table before main runs, and Find, All, OptionsOf and BashCompletion only read what
 * registration left. HoldDataFolder is the first step of a command that loads and saves the data
 * files.
 */
#include "ToolCommand.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/AppFolders.h"

namespace qv::tool {
namespace {
// A function-local static is built on first use, so Registrars in other source files can push into
// it during their own static initialization, in whatever order those files are initialized.
std::vector<ToolCommand::Entry>& Table() {
    static std::vector<ToolCommand::Entry> table;
    return table;
}
} // namespace

ToolCommand::Registrar::Registrar(const char* name, const char* usage, CommandFn fn) {
    Table().push_back({name, usage, fn});
}

const std::vector<ToolCommand::Entry>& ToolCommand::All() { return Table(); }

// Linear search, so with two entries of one name the first registered wins. Across source files
// the language leaves registration order unspecified.
const ToolCommand::Entry* ToolCommand::Find(const std::string& name) {
    for (const auto& e : Table())
        if (name == e.name) return &e;
    return nullptr;
}

std::vector<std::string> ToolCommand::OptionsOf(const char* usage) {
    std::vector<std::string> options;
    std::string text = usage ? usage : "";
    // Example: "rewrite --home DIR --kind N [--city NAME]   rewrite a page" is cut to its command
    // part and yields --home, --kind and --city.
    const size_t description = text.find("   ");
    if (description != std::string::npos) text.resize(description);
    size_t pos = 0;
    while ((pos = text.find("--", pos)) != std::string::npos) {
        // An option starts a word (after a blank or an opening bracket).
        if (pos > 0 && text[pos - 1] != ' ' && text[pos - 1] != '[') {
            pos += 2;
            continue;
        }
        size_t end = pos + 2;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-')) ++end;
        const std::string name = text.substr(pos, end - pos);
        // A bare "--" is skipped, and a repeated option is kept once, in its first place.
        if (name.size() > 2 && std::find(options.begin(), options.end(), name) == options.end())
            options.push_back(name);
        pos = end;
    }
    return options;
}

std::string ToolCommand::BashCompletion() {
    std::string names = "--help --version help";
    for (const auto& e : All()) names += std::string(" ") + e.name;
    std::string script =
        "# bash completion for qvtool (made by `qvtool completion bash`)\n"
        "_qvtool() {\n"
        "    local cur=\"${COMP_WORDS[COMP_CWORD]}\"\n"
        "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
        "        COMPREPLY=($(compgen -W \"" + names + "\" -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    local options=\"\"\n"
        "    case \"${COMP_WORDS[1]}\" in\n";
    for (const auto& e : All()) {
        std::string options;
        for (const std::string& o : OptionsOf(e.usage)) options += (options.empty() ? "" : " ") + o;
        // A command without options gets no case line, so its options stay empty and every later
        // word completes as a file name.
        if (options.empty()) continue;
        script += std::string("        ") + e.name + ") options=\"" + options + "\" ;;\n";
    }
    script +=
        "        completion) COMPREPLY=($(compgen -W \"bash\" -- \"$cur\")); return ;;\n"
        "    esac\n"
        "    if [[ \"$cur\" == -* ]] && [ -n \"$options\" ]; then\n"
        "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
        "    else\n"
        "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        "    fi\n"
        "}\n"
        "complete -o filenames -F _qvtool qvtool\n";
    return script;
}

bool ToolCommand::HoldDataFolder(CDataFolderLock& lock, const std::string& folder, const char* command) {
    // The folder is made first, so a fresh data folder can hold the lock file.
    MakePrivateFolder(folder);
    switch (lock.Acquire()) {
    case CDataFolderLock::Result::Owner:
        return true;
    // Failure to make a lock is not treated as a conflict: the command goes on without the lock
    // after a warning.
    case CDataFolderLock::Result::Failed:
        std::fprintf(stderr, "qvtool %s: no lock file can be made in %s; going on without one\n", command,
                     folder.c_str());
        return true;
    case CDataFolderLock::Result::Busy:
        break;
    }
    // When the lock file names no process (holder number 0 or less), the message gives the file's
    // name instead.
    if (lock.HolderPid() > 0)
        std::fprintf(stderr, "qvtool %s: the data folder %s is in use by process %lld (%s); close it first\n", command,
                     folder.c_str(), lock.HolderPid(), lock.HolderName().c_str());
    else
        std::fprintf(stderr, "qvtool %s: the data folder %s is locked (%s holds no process number)\n", command,
                     folder.c_str(), lock.FileName().c_str());
    return false;
}

} // namespace qv::tool
