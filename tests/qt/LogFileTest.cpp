/*
 * Checks the client's log file three ways: the line formatter CLogFile::Line alone, core Log calls
 * that reach the file through CQtLogSink and their Qt categories, and the size limit past which
 * the file is moved to a ".1" copy. Each test opens its CLogFile in an inner scope so the file is
 * closed before Read takes it back; the sink is installed after the file is opened and removed
 * before that scope ends.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/Log.h"
#include "qt/CLogFile.h"
#include "qt/CQtLogSink.h"
#include "qt/LogCategories.h"

using namespace qv;

namespace {

// Returns an empty array when the file cannot be opened, so a missing log fails the content checks
// instead of stopping the test.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(LogFile, LineFormat) {
    const QDateTime when(QDate(2026, 1, 31), QTime(12, 0, 0, 123), Qt::UTC);
    // The CR LF pair comes out as two spaces, so a message never splits a line; the time is UTC
    // with milliseconds and a closing Z.
    EXPECT_EQ(CLogFile::Line(QtWarningMsg, "qv.proxy", QStringLiteral("связь\r\nоборвалась"), when),
              QByteArray("2026-01-31T12:00:00.123Z warning qv.proxy: связь  оборвалась\n"));
    EXPECT_EQ(CLogFile::Line(QtCriticalMsg, nullptr, QStringLiteral("x"), when),
              QByteArray("2026-01-31T12:00:00.123Z error default: x\n"));
}

TEST(LogFile, CoreLinesReachTheFileThroughTheirQtCategories) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quovant.log"));
    {
        CLogFile file(path);
        CQtLogSink::Install();
        // Warnings are kept by default, debug lines only when the rules open them.
        EXPECT_TRUE(LogEnabled(LogCategory::Data, LogLevel::Warning));
        EXPECT_FALSE(LogEnabled(LogCategory::Data, LogLevel::Debug));
        LogWarning(LogCategory::Data, "inf/users.xml: not readable");
        Log(LogCategory::Chat, LogLevel::Debug, "not kept");
        LogError(LogCategory::Proxy, "the proxy loop: bad_alloc");
        qCWarning(lcBrowser) << "from the Qt side";
        qWarning("not one of ours");
        CQtLogSink::Remove();
    }
    const QList<QByteArray> lines = Read(path).split('\n');
    // The Chat debug line and the plain qWarning leave nothing in the file.
    ASSERT_EQ(lines.size(), 4);  // three lines and the empty rest after the last newline
    EXPECT_TRUE(lines[0].endsWith(" warning qv.data: inf/users.xml: not readable")) << lines[0].constData();
    EXPECT_TRUE(lines[1].endsWith(" error qv.proxy: the proxy loop: bad_alloc")) << lines[1].constData();
    EXPECT_TRUE(lines[2].endsWith(" warning qv.browser: from the Qt side")) << lines[2].constData();
    EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST(LogFile, PastTheLimitTheFileMovesAsideOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quovant.log"));
    {
        CLogFile file(path, 300);
        for (int i = 0; i < 20; ++i) qCWarning(lcFrame, "line %02d of a log that grows past its limit", i);
    }
    const QByteArray current = Read(path), older = Read(path + QStringLiteral(".1"));
    EXPECT_LE(current.size(), 300);
    EXPECT_LE(older.size(), 300);
    EXPECT_GT(older.size(), 0);
    EXPECT_TRUE(current.contains("line 19 ")) << current.constData();
    EXPECT_FALSE(current.contains("line 00 "));
    EXPECT_FALSE(older.contains("line 00 "));  // two files at most: the oldest lines are gone
    // Only quovant.log and quovant.log.1 exist; no further copies are kept.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}
