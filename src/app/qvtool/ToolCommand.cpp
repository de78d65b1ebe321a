#include "ToolCommand.h"

#include <cstdio>

#include "core/AppFolders.h"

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

bool ToolCommand::HoldDataFolder(CDataFolderLock& lock, const std::string& folder, const char* command) {
    MakePrivateFolder(folder);
    switch (lock.Acquire()) {
    case CDataFolderLock::Result::Owner:
        return true;
    case CDataFolderLock::Result::Failed:
        std::fprintf(stderr, "qvtool %s: no lock file can be made in %s; going on without one\n", command,
                     folder.c_str());
        return true;
    case CDataFolderLock::Result::Busy:
        break;
    }
    if (lock.HolderPid() > 0)
        std::fprintf(stderr, "qvtool %s: the data folder %s is in use by process %lld (%s); close it first\n", command,
                     folder.c_str(), lock.HolderPid(), lock.HolderName().c_str());
    else
        std::fprintf(stderr, "qvtool %s: the data folder %s is locked (%s holds no process number)\n", command,
                     folder.c_str(), lock.FileName().c_str());
    return false;
}

} // namespace qv::tool
