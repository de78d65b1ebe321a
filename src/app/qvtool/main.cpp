/*
 * Dispatches the qvtool command line. Help and version words are answered here; any other first
 * word is looked up among the registered commands, and the remaining words go to that command.
 */
#include "ToolCommand.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

using qv::tool::ToolCommand;

// The list goes to standard output when asked for (--help), to the error output after a
// wrong command line.
static void PrintUsage(FILE* to) {
    std::fprintf(to, "usage: qvtool COMMAND [ARGS...]\n       qvtool --help | --version\n\ncommands:\n");
    for (const auto& e : ToolCommand::All()) std::fprintf(to, "  %s\n", e.usage);
}

int main(int argc, char** argv) {
    // Exit code 2 marks a wrong command line, 1 a command that threw, and 0 help or version.
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return 0;
    }
    if (name == "--version" || name == "version") {
        std::printf("qvtool %s\n", QV_VERSION_TEXT);
        return 0;
    }
    const auto* cmd = ToolCommand::Find(name);
    if (!cmd) {
        std::fprintf(stderr, "qvtool: unknown command '%s'\n", name.c_str());
        PrintUsage(stderr);
        return 2;
    }
    try {
        // The command sees only the words after its name. An exception it lets out is printed with
        // the command's name and becomes exit code 1.
        return cmd->fn(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qvtool %s: %s\n", name.c_str(), e.what());
        return 1;
    }
}
