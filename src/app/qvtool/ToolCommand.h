#pragma once
#include <string>
#include <vector>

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
};

} // namespace qv::tool
