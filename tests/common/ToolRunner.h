#pragma once
// Runs the built `qvtool` through the shell, as a player would, and keeps what it printed.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace qv::test {

inline std::string ToolPath() { return std::string(QV_BINARY_DIR) + "/src/app/qvtool"; }

struct ToolRun {
    int rc = -1;      // the exit code; -1 when the tool did not end normally
    std::string out;  // standard output (standard error is dropped)
};

// `qvtool <args>`: args is shell text (quote paths; "< file" feeds standard input); env is
// put before the command ("A=1 B=2").
inline ToolRun RunTool(const std::string& args, const std::string& env = {}) {
    ToolRun r;
    const std::string cmd = env + " '" + ToolPath() + "' " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace qv::test
