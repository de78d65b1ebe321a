// What qvtool says about itself: --help on standard output, the bash completion made from its
// command table, and the manual page naming every command and option the table has.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "common/ToolRunner.h"
#include "core/CoreTestUtil.h"

namespace qv {
namespace {

using test::RunTool;

// The command names and options of the usage lines qvtool prints.
struct Table {
    // Command names in the order the help lists them.
    std::vector<std::string> commands;
    // Options of all commands together, each named once.
    std::set<std::string> options;
};

// Reads only the lines after "commands:" that start with two spaces. A line's usage ends at its
// first run of three spaces, where the description begins. The first word is the command, and
// every "--name" at the start of the usage or after a space or '[' is an option. For "  proxy
// [--home DIR] [--port N]   ..." this gives the command "proxy" and the options --home and --port.
Table TableFromHelp(const std::string& help) {
    Table t;
    std::istringstream in(help);
    bool inCommands = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "commands:") {
            inCommands = true;
            continue;
        }
        if (!inCommands || line.rfind("  ", 0) != 0) continue;
        std::string usage = line.substr(2);
        const size_t description = usage.find("   ");
        if (description != std::string::npos) usage.resize(description);
        t.commands.push_back(usage.substr(0, usage.find(' ')));
        // Group 2 is the option without the space or bracket before it, so "[--home" yields
        // "--home".
        static const std::regex option(R"((^|[ \[])(--[a-z][a-z-]*))");
        for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it)
            t.options.insert((*it)[2]);
    }
    return t;
}

TEST(ToolHelp, HelpGoesToStandardOutputAWrongCommandLineDoesNot) {
    const auto help = RunTool("--help");
    EXPECT_EQ(help.rc, 0);
    const Table t = TableFromHelp(help.out);
    for (const char* c : {"settings", "proxy", "classify", "rewrite", "chat", "battles", "sign-update", "completion"})
        EXPECT_NE(std::find(t.commands.begin(), t.commands.end(), c), t.commands.end()) << c << "\n" << help.out;
    EXPECT_TRUE(t.options.count("--show-secrets")) << help.out;

    // An unknown command exits with 2 and prints nothing on standard output.
    const auto wrong = RunTool("no-such-command");
    EXPECT_EQ(wrong.rc, 2);
    EXPECT_EQ(wrong.out, "") << "the usage after a mistake goes to the error output";
}

// Completes "qvtool WORDS..." with the generated script in a bash of its own.
std::string Complete(const std::string& script, const std::string& words) {
    test::TempDir dir;
    test::WriteFile(dir / "qvtool.bash", script);
    // Sets COMP_WORDS and COMP_CWORD as bash does while completing, so the last word is the one
    // being completed, then calls the script's _qvtool and prints COMPREPLY separated by spaces.
    const std::string cmd = "bash -c 'source \"" + (dir / "qvtool.bash") + "\"; COMP_WORDS=(qvtool " + words +
                            "); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); _qvtool; echo \"${COMPREPLY[*]}\"'";
    // If popen fails, p is null: reading and closing are skipped and the result is empty, so the
    // comparison fails instead of crashing.
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[1024];
    size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (p) ::pclose(p);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

TEST(ToolHelp, BashCompletionFollowsTheCommandTable) {
    const auto script = RunTool("completion bash");
    ASSERT_EQ(script.rc, 0);
    struct Case {
        const char* words;
        const char* expected;
    };
    const Case cases[] = {
        {"se", "settings"},
        {"si", "sign-update"},
        {"--h", "--help"},
        {"settings --s", "--show-secrets"},
        {"proxy --", "--home --port --resolve --handler"},
        {"chat --home x --c", "--character"},
        {"completion b", "bash"},
        {"classify --", ""},  // a command without options offers none
    };
    // Each generated script runs in a fresh bash, so cases cannot leak state into each other.
    for (const Case& c : cases) EXPECT_EQ(Complete(script.out, c.words), c.expected) << c.words;
    // Only bash completion is produced; asking for zsh is a usage error.
    EXPECT_EQ(RunTool("completion zsh").rc, 2);
}

TEST(ToolHelp, TheManualPageNamesEveryCommandAndOption) {
    // The manual page sits in the source tree's packaging folder, reached from the fixtures
    // folder.
    std::ifstream in(std::string(QV_FIXTURES_DIR) + "/../../packaging/man/qvtool.1");
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    // The page's text as a reader sees it: no font changes, plain hyphens.
    std::string page = std::regex_replace(ss.str(), std::regex(R"(\\f[BIRP])"), "");
    // In roff, "\f" followed by B, I, R or P switches fonts and "\-" is a hyphen; removing them
    // lets "--show-secrets" be found as plain text.
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    const Table t = TableFromHelp(RunTool("--help").out);
    // Without this check, help output the parser could not read would give empty lists and the
    // loops below would pass without checking anything.
    ASSERT_FALSE(t.commands.empty());
    for (const std::string& c : t.commands) EXPECT_NE(page.find(c), std::string::npos) << "command " << c;
    for (const std::string& o : t.options) EXPECT_NE(page.find(o), std::string::npos) << "option " << o;
    // The page must also say where the log file is.
    EXPECT_NE(page.find("quovant.log"), std::string::npos) << "where the log is";
}

}  // namespace
}  // namespace qv
