/*
 * Runs the demo site as a child process on port 0, learns its real port from the first line it
 * writes to a pipe, and publishes routes to that port in the environment. Start finds the program,
 * forks, and in the child ties the site's life to the parent before exec. The parent keeps the pid
 * in pid_ and the pipe's read end in out_, which Stop later uses to terminate, reap and close.
 * When no valid port arrives, Start calls Stop itself, so a failed start leaves no child running.
 */
#include "CDemoSite.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/AppFolders.h"

namespace qv {

namespace {

constexpr const char* kSiteProgram = "quovant-demo-site";
// Start gives the site 10 seconds to report its port; Stop gives it 5 seconds after SIGTERM before
// SIGKILL.
constexpr auto kStartWait = std::chrono::seconds(10);
constexpr auto kStopWait = std::chrono::seconds(5);

bool IsDir(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

// An install has the site beside the client; a build has it in the build folder's demo/.
std::string SiteProgram() {
    const std::string exe = ExecutableFolder();
    const std::string beside = exe + "/" + kSiteProgram;
    if (::access(beside.c_str(), X_OK) == 0) return beside;
    const std::string build = BuildFolderOf(exe);
    // The build path is returned unchecked; Start's own access check then reports it missing.
    if (!build.empty()) return build + "demo/" + kSiteProgram;
    return beside;
}

// The first line the site writes ("listening on 127.0.0.1:P"), or "" on time-out or end.
std::string ReadFirstLine(int fd) {
    std::string line;
    // One deadline covers every read, so a site writing byte by byte still gets 10 seconds in
    // total.
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {};
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return {};
        char c;
        // Reading one byte at a time takes nothing past the newline from the pipe.
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        if (c == '\n') return line;
        line.push_back(c);
    }
}

}  // namespace

CDemoSite::~CDemoSite() { Stop(); }

std::string CDemoSite::ResolveList(int port) {
    const std::string to = ":80:127.0.0.1:" + std::to_string(port);
    std::string list;
    for (const char* host : {"*.arenagame.com", "*.arenagame.ru", "home.quovant.example",
                             "outside.example.net", "www.orvane-order.org"}) {
        if (!list.empty()) list += ',';
        list += host + to;
    }
    return list;
}

bool CDemoSite::Start() {
    const std::string program = SiteProgram();
    if (::access(program.c_str(), X_OK) != 0) {
        error_ = "the demo game site program is missing: " + program;
        return false;
    }
    std::vector<std::string> args = {program, "--port", "0"};
    // Installed, the site's files are among the resources; a build's site knows its own.
    const std::string resources = ResourceFolder();
    if (IsDir(resources + "demo/site")) {
        args.insert(args.end(), {"--root", resources + "demo/site", "--fixtures",
                                 resources + "demo/fixtures/pages"});
    }
    std::vector<char*> argv;
    // argv points into the strings of args, which stay alive until execv in the child.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    // O_CLOEXEC keeps both ends out of the exec'd program; the dup2 copy on stdout lacks the flag,
    // so the site inherits only its output.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error_ = "cannot start the demo game site (pipe)";
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        error_ = "cannot start the demo game site (fork)";
        return false;
    }
    if (pid == 0) {
        // The site must not outlive the client, even when the client is killed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl, no death signal would ever come; the changed parent pid
        // shows it, and the child quits.
        if (::getppid() != parent) ::_exit(1);
        ::dup2(fds[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    pid_ = pid;
    // Both are stored before reading so that Stop can clean up if no port arrives.
    out_ = fds[0];

    const std::string line = ReadFirstLine(out_);
    const std::string prefix = "listening on 127.0.0.1:";
    int port = 0;
    if (line.rfind(prefix, 0) == 0) port = std::atoi(line.c_str() + prefix.size());
    if (port <= 0 || port > 65535) {
        error_ = "the demo game site did not start (" + program + ")";
        Stop();
        return false;
    }
    port_ = port;
    const std::string address = "127.0.0.1:" + std::to_string(port);
    ::setenv("QUOVANT_RESOLVE", ResolveList(port).c_str(), 1);
    ::setenv("QUOVANT_PROXY", address.c_str(), 1);
    ::setenv("QUOVANT_DEMO_SITE", ("http://" + address + "/").c_str(), 1);
    return true;
}

void CDemoSite::Stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + kStopWait;
        int status = 0;
        // The child is polled every 20 ms without blocking until it exits or the deadline passes.
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Resetting pid_ makes a later Stop, such as the destructor's, do nothing.
        pid_ = -1;
    }
    if (out_ >= 0) {
        ::close(out_);
        out_ = -1;
    }
}

}  // namespace qv
