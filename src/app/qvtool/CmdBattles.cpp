// qvtool battles --login NAME FILE...
// Reads saved battle-log statistics pages (Windows-1251), one battle per file, and prints the
// summary text that the log analyzer page would receive, in UTF-8. A page whose numbers cannot
// be read is skipped with a note on standard error, as the analyzer skips it.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "battles/CStatsAnalyzer.h"
#include "core/Cp1251.h"

namespace qv::tool {
namespace {

int Run(const std::vector<std::string>& args)
{
    std::string login;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--login" && i + 1 < args.size()) {
            login = args[++i];
        } else if (a.rfind("--login=", 0) == 0) {
            login = a.substr(8);
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "qvtool battles: unknown argument '%s'\n", a.c_str());
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (login.empty() || files.empty()) {
        std::fprintf(stderr, "usage: qvtool battles --login NAME FILE...\n");
        return 2;
    }

    CStatsAnalyzer stats;
    stats.Login = Cp1251::FromUtf8(login);  // the terminal speaks UTF-8, the pages Windows-1251
    int status = 0;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "qvtool battles: cannot read '%s'\n", file.c_str());
            status = 1;
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        if (!stats.AddBattle(text.str()))
            std::fprintf(stderr, "qvtool battles: '%s' skipped: its numbers cannot be read\n",
                         file.c_str());
    }
    std::printf("%s\n", Cp1251::ToUtf8(stats.SummaryText()).c_str());
    return status;
}

ToolCommand::Registrar reg("battles", "battles --login NAME FILE...", Run);

}  // namespace
}  // namespace qv::tool
