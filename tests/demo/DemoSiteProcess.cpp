/*
 * Starts the demo site program as a child whose standard output is a pipe, reads the port from its
 * first line, and later signals and reaps the child. Start must succeed before Port or FirstLine
 * mean anything. Stop, which the destructor also calls with SIGKILL, closes the pipe and resets
 * the pid, so a second Stop returns -1.
 */
#include "DemoSiteProcess.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qvtest {

DemoSiteProcess::DemoSiteProcess() = default;

DemoSiteProcess::~DemoSiteProcess() { Stop(SIGKILL); }

bool DemoSiteProcess::Start(const std::string& extraArgs) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::vector<std::string> args = {QV_DEMO_SITE_BIN, "--port", "0"};
    std::istringstream extra(extraArgs);
    for (std::string a; extra >> a;) args.push_back(a);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails. Start then sees end of file on the pipe and returns false.
        _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
    if (pid_ < 0) return false;
    // Read up to the first line break, waiting at most 10 seconds.
    while (firstLine_.find('\n') == std::string::npos) {
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) return false;
        char buf[256];
        const ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return false;
        firstLine_.append(buf, static_cast<size_t>(n));
    }
    firstLine_.resize(firstLine_.find('\n'));
    const size_t colon = firstLine_.rfind(':');
    if (colon == std::string::npos) return false;
    port_ = static_cast<unsigned short>(std::atoi(firstLine_.c_str() + colon + 1));
    return port_ != 0;
}

int DemoSiteProcess::Stop(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = -1;
    // Blocks until the child ends. The raw status is meant for WIFEXITED and WEXITSTATUS.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (out_ >= 0) close(out_);
    out_ = -1;
    return status;
}

}  // namespace qvtest
