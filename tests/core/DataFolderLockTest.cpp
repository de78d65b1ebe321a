// The data folder's lock of the programs without windows: who holds the folder, and when a lock
// left behind is taken over.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <string>

#include "core/CDataFolderLock.h"
#include "core/CoreTestUtil.h"

namespace qv {
namespace {

using test::TempDir;

// Returns the base name of the running executable. readlink does not terminate its result, so the
// string is built from the returned length, and a failed read gives an empty name.
std::string OwnProgram() {
    char target[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", target, sizeof target - 1);
    std::string path(target, n > 0 ? static_cast<size_t>(n) : 0);
    return path.substr(path.rfind('/') + 1);
}

std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// Returns line `index`, counted from 0, without its newline.
std::string Line(const std::string& file, int index) {
    const std::string text = test::ReadFile(file);
    size_t start = 0;
    for (int i = 0; i < index; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// A process number that ran and is gone.
pid_t DeadPid() {
    // The child exits at once and waitpid reaps it, so the returned number no longer names a
    // running process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(DataFolderLock, TheFolderIsHeldUntilReleasedAndNamesItsHolder) {
    TempDir dir;
    CDataFolderLock first(dir.path());
    ASSERT_EQ(first.Acquire(), CDataFolderLock::Result::Owner);
    const std::string file = dir / "quovant.lock";
    // The lock file holds the process number, the program's base name and the host name on its
    // first three lines.
    EXPECT_EQ(Line(file, 0), std::to_string(::getpid()));
    EXPECT_EQ(Line(file, 1), OwnProgram());
    EXPECT_EQ(Line(file, 2), HostName());

    CDataFolderLock second(dir.path());
    // A second lock on the same folder gets Busy and reads the holder's number and program from
    // the file.
    EXPECT_EQ(second.Acquire(), CDataFolderLock::Result::Busy);
    EXPECT_EQ(second.HolderPid(), ::getpid());
    EXPECT_EQ(second.HolderName(), OwnProgram());

    first.Release();
    // Release removes the file, and only then can the second lock become Owner.
    EXPECT_FALSE(test::FileExists(file));
    EXPECT_EQ(second.Acquire(), CDataFolderLock::Result::Owner);
}

TEST(DataFolderLock, ALockLeftBehindIsTakenOverOnlyWhenItsProcessIsGone) {
    // A live process of another program: the test's parent shell or init is not reliably
    // readable, so a child of our own that runs another program.
    const pid_t other = ::fork();
    if (other == 0) {
        ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::usleep(200 * 1000);  // until the child runs sleep
    const std::string self = std::to_string(::getpid());
    const std::string host = HostName();
    struct Case {
        const char* what;
        std::string text;
        CDataFolderLock::Result expected;
    } cases[] = {
        {"a live client", self + "\n" + OwnProgram() + "\n" + host + "\n", CDataFolderLock::Result::Busy},
        {"the recorded program given by path", self + "\n/usr/bin/" + OwnProgram() + "\n" + host + "\n",
         CDataFolderLock::Result::Busy},
        {"a process that is gone", std::to_string(DeadPid()) + "\nquovant\n" + host + "\n", CDataFolderLock::Result::Owner},
        {"a number that another program has now", std::to_string(other) + "\nquovant\n" + host + "\n",
         CDataFolderLock::Result::Owner},
        {"another machine's lock", self + "\nquovant\nanother-host.example\n", CDataFolderLock::Result::Busy},
        {"another machine by its id", self + "\n" + OwnProgram() + "\n" + host + "\nffffffffffffffffffffffffffffffff\n",
         CDataFolderLock::Result::Busy},
        {"written before this machine started",
         self + "\n" + OwnProgram() + "\n" + host + "\n\n00000000-0000-0000-0000-000000000000\n",
         CDataFolderLock::Result::Owner},
        {"a file that names no process", "garbage\n", CDataFolderLock::Result::Busy},
        {"a number out of range", "99999999999\nquovant\n" + host + "\n", CDataFolderLock::Result::Owner},
    };
    // Each case expects one outcome. A live process on this host running this program, even
    // recorded by path, keeps the lock Busy. A gone process, a number reused by another program or
    // an out-of-range number lets Acquire take over. Another host, another machine id or a file
    // with no number keeps the lock Busy.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        test::WriteFile(dir / "quovant.lock", c.text);
        CDataFolderLock lock(dir.path());
        EXPECT_EQ(lock.Acquire(), c.expected);
        if (c.expected == CDataFolderLock::Result::Owner)
            EXPECT_EQ(Line(dir / "quovant.lock", 0), std::to_string(::getpid()));
        else
            EXPECT_EQ(test::ReadFile(dir / "quovant.lock"), c.text);  // a standing lock is left as it is
        // No ".rmlock" file may remain after Acquire, whatever the outcome.
        EXPECT_FALSE(test::FileExists(dir / "quovant.lock.rmlock"));
    }
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
}

TEST(DataFolderLock, AFolderThatCannotHoldTheFileFails) {
    TempDir dir;
    // The folder does not exist, so the lock file cannot be created. Acquire reports Failed and
    // the lock is not held.
    CDataFolderLock lock(dir / "missing");
    EXPECT_EQ(lock.Acquire(), CDataFolderLock::Result::Failed);
    EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace qv
