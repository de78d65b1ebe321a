#include "ToolCommand.h"

namespace qv::tool {
namespace {
std::vector<ToolCommand::Entry>& Table() {
    static std::vector<ToolCommand::Entry> table;
    return table;
}
} // namespace

ToolCommand::Registrar::Registrar(const char* name, const char* usage, CommandFn fn) {
    Table().push_back({name, usage, fn});
}

const std::vector<ToolCommand::Entry>& ToolCommand::All() { return Table(); }

const ToolCommand::Entry* ToolCommand::Find(const std::string& name) {
    for (const auto& e : Table())
        if (name == e.name) return &e;
    return nullptr;
}

} // namespace qv::tool
