#pragma once
// Runs the built quovant-demo-site as a child process on an ephemeral port and reads the
// port from its first output line.

#include <string>
#include <sys/types.h>

namespace qvtest {

class DemoSiteProcess {
public:
    DemoSiteProcess();
    ~DemoSiteProcess();

    // Starts the program with "--port 0" and the extra arguments; false when it does not
    // print its first line within 10 seconds.
    bool Start(const std::string& extraArgs = {});
    const std::string& FirstLine() const { return firstLine_; }
    unsigned short Port() const { return port_; }
    // Sends the signal and waits for the end; the raw wait status, or -1.
    int Stop(int signal);

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string firstLine_;
    unsigned short port_ = 0;
};

}  // namespace qvtest
