// Runs the built `qvtool battles` on the saved statistics fixtures and checks it prints what the
// analyzer computes over the same pages, and how it treats unreadable input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battles/CStatsAnalyzer.h"
#include "core/Cp1251.h"
#include "common/ToolRunner.h"

namespace qv {
namespace {

std::string Fixture(const std::string& name) {
    return std::string(QV_FIXTURES_DIR) + "/battles/" + name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

test::ToolRun RunBattles(const std::string& args) { return test::RunTool("battles " + args); }

// The login is given in UTF-8 on the command line and must reach the pages as Windows-1251.
const char* kLogin = "Странник";

TEST(BattlesTool, PrintsTheAnalyzersSummaryAndSkipsUnreadablePages) {
    const std::vector<std::string> files = {"battle_won.html", "battle_lost.html",
                                            "battle_broken.html"};
    CStatsAnalyzer expected;
    expected.Login = Cp1251::FromUtf8(kLogin);
    std::string args = std::string("--login '") + kLogin + "'";
    for (const auto& f : files) {
        expected.AddBattle(ReadFile(Fixture(f)));
        args += " '" + Fixture(f) + "'";
    }
    ASSERT_EQ(expected.Battles().size(), 2u) << "the broken page must not count";

    const test::ToolRun run = RunBattles(args);
    EXPECT_EQ(run.rc, 0);
    EXPECT_EQ(run.out, Cp1251::ToUtf8(expected.SummaryText()) + "\n");
    EXPECT_NE(run.out.find("Total: 2,"), std::string::npos) << run.out;
}

TEST(BattlesTool, ErrorsGiveNonZeroExitCodes) {
    struct Case {
        const char* name;
        std::string args;
        int rc;
    };
    const Case cases[] = {
        {"no login", "'" + Fixture("battle_won.html") + "'", 2},
        {"no files", std::string("--login '") + kLogin + "'", 2},
        {"unknown option", std::string("--login '") + kLogin + "' --bogus x", 2},
        {"missing file", std::string("--login '") + kLogin + "' '" + Fixture("no-such.html") + "'", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(RunBattles(c.args).rc, c.rc) << c.name;
}

}  // namespace
}  // namespace qv
