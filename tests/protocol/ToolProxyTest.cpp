// `qvtool proxy` runs the library as the program does: settings of the home folder, resolve
// overrides from the command line, the first line names the port, SIGTERM stops it cleanly.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/BrowserClient.h"
#include "protocol/OriginServer.h"
#include "common/ToolRunner.h"

extern char** environ;

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Runs a command as a child process and sends its standard output to a pipe, which the test reads
// line by line. The child is killed if it is still running when the object is destroyed.
class ToolProcess {
public:
    explicit ToolProcess(const std::vector<std::string>& args) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // If the spawn fails, pid_ stays -1 and the read end is still opened, so FirstLine returns
        // an empty string once the pipe reports end of file.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = ::fdopen(fds[0], "r");
    }
    ~ToolProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_) std::fclose(out_);
    }
    std::string FirstLine() {
        char line[256] = {};
        // Reads at most 255 bytes, and any newline stays in the returned line.
        if (!out_ || !std::fgets(line, sizeof line, out_)) return {};
        return line;
    }
    // Sends the signal and returns the exit status (-1 when it did not end normally).
    int Stop(int signal) {
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
};

TEST(ToolProxy, RunsWithTheHomeSettingsAndStopsOnSignals) {
    const std::string tool = test::ToolPath();
    if (!fs::exists(tool)) GTEST_SKIP() << "qvtool is not built in " << QV_BINARY_DIR;
    const fs::path home = fs::temp_directory_path() / ("qv_toolproxy_" + std::to_string(::getpid()));
    fs::remove_all(home);
    OriginServer origin;
    const std::string gif = "GIF89a from the origin";
    origin.Route("/i/t.gif", CannedReply("HTTP/1.1 200 OK", {"Content-Type: image/gif"}, gif));
    origin.Route("/main.pl", CannedReply("HTTP/1.1 200 OK", {"Content-Type: text/html"}, "<HTML>\0page</HTML>"s));
    const std::string port = std::to_string(origin.Port());

    // Each signal gets a new process on the same home folder, so the second run starts with
    // whatever the first one left there.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        ToolProcess proxy({tool, "proxy", "--home", home.string(), "--handler", "none", "--resolve",
                           "img.arenagame.com:" + port + ":127.0.0.1", "--resolve",
                           "capitalcity.arenagame.com:" + port + ":127.0.0.1"});
        const std::string first = proxy.FirstLine();
        ASSERT_EQ(first.rfind("listening on 127.0.0.1:", 0), 0u) << first;
        const int proxyPort = std::stoi(first.substr(23));
        // No handler: the page comes back as it was, NUL byte included.
        EXPECT_EQ(BodyOf(BrowserClient::Exchange(proxyPort, Request("GET", "http://capitalcity.arenagame.com:" + port + "/main.pl"))),
                  "<HTML>\0page</HTML>"s);
        // The image cache of a new home is on, in its "cache" folder.
        EXPECT_EQ(BodyOf(BrowserClient::Exchange(proxyPort, Request("GET", "http://img.arenagame.com:" + port + "/i/t.gif"))),
                  gif);
        // The image is stored below the cache folder, in a folder named after its host and then
        // along its path.
        EXPECT_TRUE(fs::exists(home / "cache/img.arenagame.com/i/t.gif"));
        // A clean stop on either signal gives exit status 0.
        EXPECT_EQ(proxy.Stop(signal), 0);
    }
    fs::remove_all(home);
}

TEST(ToolProxy, RewriteModeUsesTheProgramsHandlerAndBlockedHosts) {
    const std::string tool = test::ToolPath();
    if (!fs::exists(tool)) GTEST_SKIP() << "qvtool is not built in " << QV_BINARY_DIR;
    const fs::path home = fs::temp_directory_path() / ("qv_toolproxy_rw_" + std::to_string(::getpid()));
    fs::remove_all(home);
    OriginServer origin;
    origin.Route("/main.pl", CannedReply("HTTP/1.1 200 OK", {"Content-Type: text/html"}, "<HTML>\0page</HTML>"s));
    const std::string port = std::to_string(origin.Port());
    const std::string blocked = "blocked.arenagame.com:" + port;
    fs::create_directories(home / "inf");
    // users.xml blocks the host together with the origin's port.
    std::ofstream(home / "inf/users.xml")
        << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<base><settings><BlockedHosts><host>" << blocked
        << "</host></BlockedHosts></settings></base>\n";

    ToolProcess proxy({tool, "proxy", "--home", home.string(), "--handler", "rewrite", "--resolve",
                       "capitalcity.arenagame.com:" + port + ":127.0.0.1", "--resolve", blocked + ":127.0.0.1"});
    const std::string first = proxy.FirstLine();
    ASSERT_EQ(first.rfind("listening on 127.0.0.1:", 0), 0u) << first;
    const int proxyPort = std::stoi(first.substr(23));
    // A handler is registered: the page reaches the browser without its NUL byte.
    const std::string page =
        BodyOf(BrowserClient::Exchange(proxyPort, Request("GET", "http://capitalcity.arenagame.com:" + port + "/main.pl")));
    EXPECT_NE(page.find("page"), std::string::npos) << page;
    // With a handler registered, the served page has no NUL byte left in it.
    EXPECT_EQ(page.find('\0'), std::string::npos);
    const std::string refused =
        BrowserClient::Exchange(proxyPort, Request("GET", "http://" + blocked + "/main.pl"));
    EXPECT_EQ(refused.rfind("HTTP/1.1 403 Forbidden\r\n", 0), 0u) << refused;
    // Only the page request reached the origin; the blocked host was refused inside the proxy.
    EXPECT_EQ(origin.Requests().size(), 1u);
    EXPECT_EQ(proxy.Stop(SIGTERM), 0);
    fs::remove_all(home);
}

TEST(ToolProxy, RefusesBadArguments) {
    const std::string tool = test::ToolPath();
    if (!fs::exists(tool)) GTEST_SKIP() << "qvtool is not built in " << QV_BINARY_DIR;
    for (const std::vector<std::string>& extra : std::vector<std::vector<std::string>>{
             {"--resolve", "hostonly"}, {"--resolve", "h:99999:127.0.0.1"}, {"--port", "x"}, {"--handler", "other"}}) {
        std::vector<std::string> args = {tool, "proxy", "--home", "/nonexistent-qv-home"};
        args.insert(args.end(), extra.begin(), extra.end());
        ToolProcess proxy(args);
        // A tool that refuses its arguments prints no listening line.
        EXPECT_EQ(proxy.FirstLine(), "");
        // Signal 0 delivers nothing, so waitpid waits for the tool to exit on its own, and exit
        // status 2 marks refused arguments.
        EXPECT_EQ(proxy.Stop(0), 2) << extra[0] << " " << extra[1];
    }
}

}  // namespace
}  // namespace qv::test
