// qvtool completion bash
// Prints the bash completion script, made from the command table: the command names, and for
// each command the options its usage line names. The package installs its output, so a new
// command or option completes without anyone editing a script.
#include <cstdio>
#include <string>
#include <vector>

#include "ToolCommand.h"

namespace qv::tool {
namespace {

int RunCompletion(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0] != "bash") {
        std::fprintf(stderr, "usage: qvtool completion bash\n");
        return 2;
    }
    std::fputs(ToolCommand::BashCompletion().c_str(), stdout);
    return 0;
}

const ToolCommand::Registrar kRegistrar("completion", "completion bash   print the bash completion script",
                                        &RunCompletion);

}  // namespace
}  // namespace qv::tool
