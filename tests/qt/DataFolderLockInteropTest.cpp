// The client's instance lock (a QLockFile on "quovant.lock") and the lock of the programs
// without windows see each other: neither takes the folder while the other holds it, and each
// takes over the other's lock once its process is gone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include "core/CDataFolderLock.h"

namespace qv {
namespace {

TEST(DataFolderLockInterop, EachSideSeesTheOthersLock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("quovant.lock"));

    QLockFile client(file);
    client.setStaleLockTime(0);  // as the client's instance lock
    ASSERT_TRUE(client.tryLock(0));
    CDataFolderLock tool(dir.path().toStdString());
    EXPECT_EQ(tool.Acquire(), CDataFolderLock::Result::Busy);
    EXPECT_EQ(tool.HolderPid(), ::getpid());
    client.unlock();

    ASSERT_EQ(tool.Acquire(), CDataFolderLock::Result::Owner);
    QLockFile later(file);
    later.setStaleLockTime(0);
    EXPECT_FALSE(later.tryLock(0));
    EXPECT_EQ(later.error(), QLockFile::LockFailedError);
    qint64 pid = 0;
    QString host, app;
    ASSERT_TRUE(later.getLockInfo(&pid, &host, &app));
    EXPECT_EQ(pid, ::getpid());
    tool.Release();
    EXPECT_TRUE(later.tryLock(0));
}

TEST(DataFolderLockInterop, TheClientTakesOverALockWhoseToolIsGone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A tool that took the lock and died without giving it back.
    const pid_t child = ::fork();
    if (child == 0) {
        CDataFolderLock tool(dir.path().toStdString());
        ::_exit(tool.Acquire() == CDataFolderLock::Result::Owner ? 0 : 1);  // _exit: no release
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QString file = QDir(dir.path()).filePath(QStringLiteral("quovant.lock"));
    ASSERT_TRUE(QFile::exists(file));

    QLockFile client(file);
    client.setStaleLockTime(0);
    EXPECT_TRUE(client.tryLock(0));
}

}  // namespace
}  // namespace qv
