/*
 * Takes the folder by creating quovant.lock exclusively and writing pid, program, host, machine id
 * and boot id, one per line. The file's existence is the lock, and Release, also run by the
 * destructor, deletes it. When the file already exists, Acquire parses it and asks IsStale whether
 * its writer is gone. Only then is the file removed, under a second exclusive guard file, and the
 * create retried, for at most three attempts.
 */
#include "core/CDataFolderLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <sstream>

namespace qv {

namespace {

// An unreadable or missing file gives empty text, which ParseHolder rejects.
std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FirstLine(const std::string& name) {
    std::string text = ReadFile(name);
    if (const auto end = text.find('\n'); end != std::string::npos) text.resize(end);
    return text;
}

// The file name of a process's program, as the client's lock records it; empty when unknown.
std::string ProgramOf(long long pid) {
    char target[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    // readlink does not end the text with NUL, so only the returned length n is used.
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) return {};
    std::string path(target, static_cast<size_t>(n));
    if (const auto slash = path.rfind('/'); slash != std::string::npos) path.erase(0, slash + 1);
    return path;
}

std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    // One byte less than the zero-filled buffer is passed, so the name always ends with NUL.
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string MachineId() {
    std::string id = FirstLine("/etc/machine-id");
    if (id.empty()) id = FirstLine("/var/lib/dbus/machine-id");
    return id;
}

std::string BootId() { return FirstLine("/proc/sys/kernel/random/boot_id"); }

}  // namespace

CDataFolderLock::CDataFolderLock(std::string folder) : fileName_(std::move(folder)) {
    // "/data" becomes "/data/quovant.lock"; an empty folder gives a bare "quovant.lock".
    if (!fileName_.empty() && fileName_.back() != '/') fileName_ += '/';
    fileName_ += "quovant.lock";
}

CDataFolderLock::~CDataFolderLock() { Release(); }

bool CDataFolderLock::ParseHolder(const std::string& text, Holder& holder) {
    std::istringstream in(text);
    std::string pid;
    if (!std::getline(in, pid) || pid.empty()) return false;
    // Lines after the pid may be missing; their fields then stay as they were, which is empty for
    // a fresh Holder.
    std::getline(in, holder.program);
    std::getline(in, holder.host);
    std::getline(in, holder.hostId);
    std::getline(in, holder.bootId);
    try {
        size_t used = 0;
        holder.pid = std::stoll(pid, &used);
        // "123abc" parses only 3 of its 6 characters and is rejected; "0" and "-5" fail the check
        // below.
        if (used != pid.size()) return false;
    } catch (...) {
        return false;
    }
    return holder.pid > 0;
}

bool CDataFolderLock::IsStale(const Holder& holder) {
    // Another machine's lock (a shared folder) cannot be judged from here: it stands.
    bool sameHost = holder.host.empty() || holder.host == HostName();
    if (!holder.hostId.empty()) {
        // When both sides know a machine id, it decides over the host-name comparison.
        if (const std::string ours = MachineId(); !ours.empty()) sameHost = ours == holder.hostId;
    }
    if (!sameHost) return false;
    // Written before this machine last started: nothing of it runs.
    if (const std::string boot = BootId(); !holder.bootId.empty() && !boot.empty() && holder.bootId != boot) return true;
    // A number beyond pid_t's range cannot name a live process on this machine.
    if (holder.pid > INT_MAX) return true;
    // Signal 0 only tests for the process; EPERM means it exists under another user, so it does
    // not count as stale.
    if (::kill(static_cast<pid_t>(holder.pid), 0) == -1 && errno == ESRCH) return true;
    // The number now belongs to another program.
    const std::string program = ProgramOf(holder.pid);
    std::string recorded = holder.program;
    if (const auto slash = recorded.rfind('/'); slash != std::string::npos) recorded.erase(0, slash + 1);
    // An unreadable program name counts as live.
    return !program.empty() && program != recorded;
}

bool CDataFolderLock::TryCreate() {
    // With O_EXCL an existing file fails with EEXIST, which Acquire reads from errno.
    const int fd = ::open(fileName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string text = std::to_string(::getpid()) + "\n" + ProgramOf(::getpid()) + "\n" + HostName() + "\n" +
                             MachineId() + "\n" + BootId() + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::flock(fd, LOCK_EX | LOCK_NB);  // as the client's lock does; the file's existence is the lock
    ::close(fd);
    // A short write removes the file so no half-written record is left behind.
    if (!written) {
        ::unlink(fileName_.c_str());
        return false;
    }
    return true;
}

bool CDataFolderLock::RemoveIfStale() {
    // One remover at a time: two processes that both found the lock stale must not remove the
    // lock the quicker one has just made.
    const std::string guard = fileName_ + ".rmlock";
    const int fd = ::open(guard.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Another remover holds the guard: give up, and Acquire reports Busy.
    if (fd < 0) return false;
    ::close(fd);
    Holder holder;
    bool removed = false;
    // The file is read again under the guard, since a new live holder may have replaced it since
    // Acquire's check.
    if (ParseHolder(ReadFile(fileName_), holder) && IsStale(holder)) removed = ::unlink(fileName_.c_str()) == 0;
    ::unlink(guard.c_str());
    return removed;
}

CDataFolderLock::Result CDataFolderLock::Acquire() {
    if (held_) return Result::Owner;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (TryCreate()) {
            held_ = true;
            return Result::Owner;
        }
        // For example, a missing folder gives ENOENT and ends in Failed.
        if (errno != EEXIST) return Result::Failed;
        Holder holder;
        if (!ParseHolder(ReadFile(fileName_), holder)) {
            // Being written this moment, or gone: try again.
            ::usleep(100 * 1000);
            continue;
        }
        // Kept so that a Busy caller can say who holds the folder.
        holderPid_ = holder.pid;
        holderName_ = holder.program;
        // After a stale lock is removed, the loop tries the create again; three failed rounds end
        // in Busy.
        if (!IsStale(holder) || !RemoveIfStale()) return Result::Busy;
    }
    return Result::Busy;
}

void CDataFolderLock::Release() {
    // Only a file this object created is deleted.
    if (!held_) return;
    ::unlink(fileName_.c_str());
    held_ = false;
}

}  // namespace qv
