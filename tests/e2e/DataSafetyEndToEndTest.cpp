// The data folder's safety with the real program as a process: one client per data folder
// (a second start hands over and ends; a lock left by a killed client is taken over), a
// read-only data folder at start, and an exit by SIGTERM on a full disk that must neither hang
// on a box nor touch the files on disk. The disk cases run the client on a small tmpfs of their
// own (they need the right to mount, which a root test run has) and show their boxes on a real
// X server (Xvfb) when there is one, where a modal box would wait for a click.

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "battles/CBattleDiary.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "battles/CDiaryJournal.h"
#include "core/CXMLWraper.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"

using namespace qv;

#include "e2e/E2eSupport.h"
#include "common/TestRegistry.h"

namespace {

constexpr int kStartWait = 60000;

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

const QByteArray kUsers =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base><users active=\"0\" Encoded=\"False\">"
    "<user login=\"First\" password=\"p1\"/></users></base>";

// Every data file, so that a folder that cannot be written needs to create none.
void WriteDataFiles(const QString& home) {
    Write(home + "/inf/users.xml", kUsers);
    for (const char* name : {"common", "navigation", "dungeon", "items"})
        Write(home + "/inf/" + name + ".xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base/>");
    for (const char* name : {"ScreenShorts", "daylogs", "plugins", "chatlog"}) QDir().mkpath(home + "/" + name);
}

// The client as a process on a data folder.
class Client {
public:
    explicit Client(const QString& home, const QString& display = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUOVANT_HOME"), home);
        env.remove(QStringLiteral("QUOVANT_PROXY"));
        if (!display.isEmpty()) {
            env.insert(QStringLiteral("DISPLAY"), display);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        }
        process_.setProcessEnvironment(env);
        process_.setProgram(QStringLiteral(QV_PROGRAM_BIN));
        process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }
    ~Client() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    bool Start() {
        process_.start();
        return process_.waitForStarted(10000);
    }
    // Running with its windows: the engine's folder is made when the main window's browsers are.
    bool WaitRunning(const QString& home) {
        const bool up = QTest::qWaitFor([&] { return QDir(home + "/engine").exists(); }, kStartWait);
        QTest::qWait(3000);
        return up && process_.state() == QProcess::Running;
    }
    void Signal(int sig) { ::kill(static_cast<pid_t>(process_.processId()), sig); }
    QProcess& Process() { return process_; }
    QByteArray Out() { return out_ += process_.readAllStandardOutput(); }
    QByteArray Err() { return err_ += process_.readAllStandardError(); }

private:
    QProcess process_;
    QByteArray out_, err_;
};

// A small tmpfs mounted for one test, unmounted at the end.
class TmpFs {
public:
    bool Mount(const QString& path, const char* size) {
        path_ = path;
        QDir().mkpath(path);
        mounted_ = QProcess::execute(QStringLiteral("mount"),
                                     {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                      QStringLiteral("size=%1,mode=0700").arg(QLatin1String(size)),
                                      QStringLiteral("tmpfs"), path}) == 0;
        return mounted_;
    }
    bool ReadOnly() {
        return QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-o"), QStringLiteral("remount,ro"), path_}) == 0;
    }
    // Fills the file system to its last byte.
    void Fill() {
        QFile f(path_ + "/filler");
        if (!f.open(QIODevice::WriteOnly)) return;
        const QByteArray block(64 * 1024, 'x');
        while (f.write(block) > 0 && f.flush()) {
        }
        const QByteArray byte(1, 'x');
        while (f.write(byte) > 0 && f.flush()) {
        }
    }
    ~TmpFs() {
        if (mounted_) QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), path_});
    }

private:
    QString path_;
    bool mounted_ = false;
};

// An X server of the test's own, so that a modal box would really wait; empty when Xvfb is
// not installed (the client then runs off screen, where boxes go to the error output).
class XServer {
public:
    QString Start() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) return {};
        for (int n = 90 + getpid() % 100; n < 300; ++n) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            process_.setProgram(xvfb);
            process_.setArguments({QStringLiteral(":%1").arg(n), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                   QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24")});
            process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
            process_.start();
            if (!process_.waitForStarted(5000)) return {};
            if (QTest::qWaitFor([&] { return QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); }, 10000))
                return QStringLiteral(":%1").arg(n);
            process_.kill();
            process_.waitForFinished(5000);
        }
        return {};
    }
    ~XServer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) process_.kill();
        }
    }

private:
    QProcess process_;
};

}  // namespace

class DataSafetyEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void battleUpdatesOfAPageGoToTheJournalAndIntoTheDiaryAtExit() {
        QTemporaryDir home(QStringLiteral(QV_BINARY_DIR "/e2e-diary-XXXXXX"));
        WriteDataFiles(home.path());
        e2e::DemoSite demo;
        QVERIFY2(demo.Start(), "the demo site did not start");
        qputenv("QUOVANT_HOME", home.path().toUtf8());
        demo.PointClientHere();
        const QString diaryFile = home.filePath(QString::fromLatin1(CBattleDiary::kFileName));
        CProgram program({"quovant"});
        QVERIFY(program.Start());
        QVERIFY2(e2e::WaitFirstPage(*program.MainWindow()->MainBrowser()), "the start page did not load");
        const QByteArray diaryBefore = ReadAll(diaryFile);
        // Battles are reported by the game's pages; the start page may only log in.
        TWBrowser& browser = *program.MainWindow()->MainBrowser();
        browser.Navigate(QStringLiteral("http://capitalcity.arenagame.com/inf.pl?login=Fighter"));
        QVERIFY(QTest::qWaitFor([&] {
            return browser.Page()->url().host() == QStringLiteral("capitalcity.arenagame.com") &&
                   e2e::Eval(browser.Page(), QStringLiteral("typeof external.UpdateBattle"), 5000).toString() ==
                       QStringLiteral("function");
        }, e2e::kPageWait));

        // A page records a burst of battles, each one ended: every call is in the journal when
        // it returns, and the diary file is not rewritten.
        const QString burst = QStringLiteral(
            "for(var i=0;i<60;i++){external.UpdateBattle('Fighter',''+(1600000000+i*600)+'.5','10','0','7','-');"
            "external.UpdateBattle('Fighter','','','','','no');}'done'");
        QCOMPARE(e2e::Eval(browser.Page(), burst, 30000).toString(), QStringLiteral("done"));
        const auto journal = CDiaryJournal::Read((diaryFile + CBattleDiary::kJournalSuffix).toStdString());
        QCOMPARE(static_cast<int>(journal.size()), 120);
        QCOMPARE(ReadAll(diaryFile), diaryBefore);

        // The exit writes the diary whole, in its usual form, and empties the journal.
        program.MainWindow()->Frame().RequestExit();
        program.Shutdown();
        QVERIFY(CDiaryJournal::Read((diaryFile + CBattleDiary::kJournalSuffix).toStdString()).empty());
        CXMLWraper saved;
        QVERIFY(saved.Open(diaryFile.toStdString()));
        QCOMPARE(static_cast<int>(saved.root.select_nodes("year/month/day/battle[@win='yes']").size()), 60);
        qunsetenv("QUOVANT_HOME");
        qunsetenv("QUOVANT_PROXY");
    }

    void secondClientOnTheSameFolderHandsOverAndEnds() {
        QTemporaryDir home(QStringLiteral(QV_BINARY_DIR "/e2e-lock-XXXXXX"));
        WriteDataFiles(home.path());
        Client first(home.path());
        QVERIFY(first.Start());
        QVERIFY2(first.WaitRunning(home.path()), first.Err().constData());
        QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("quovant.lock"))));

        // The second start on the same folder asks the first for its window and ends at once,
        // without touching the data files.
        Client second(home.path());
        QVERIFY(second.Start());
        QVERIFY(second.Process().waitForFinished(30000));
        QCOMPARE(second.Process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.Process().exitCode(), 0);
        QVERIFY2(second.Out().contains("already running"), second.Out().constData());
        QCOMPARE(ReadAll(home.filePath(QStringLiteral("inf/users.xml"))), kUsers);
        QVERIFY(!QDir(home.filePath(QStringLiteral("engine"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

        // A start on another folder runs as usual beside it.
        QTemporaryDir other(QStringLiteral(QV_BINARY_DIR "/e2e-lock-XXXXXX"));
        WriteDataFiles(other.path());
        Client third(other.path());
        QVERIFY(third.Start());
        QVERIFY(third.WaitRunning(other.path()));
        third.Signal(SIGTERM);
        QVERIFY(third.Process().waitForFinished(30000));
        QCOMPARE(third.Process().exitCode(), 0);

        // The first client is still the one on its folder; its save at exit is the one on disk.
        QCOMPARE(first.Process().state(), QProcess::Running);
        first.Signal(SIGTERM);
        QVERIFY(first.Process().waitForFinished(30000));
        QCOMPARE(first.Process().exitCode(), 0);
        const QByteArray users = ReadAll(home.filePath(QStringLiteral("inf/users.xml")));
        QVERIFY2(users.contains("<settings>") && users.contains("login=\"First\"") && users.contains("password=\"p1\""),
                 users.constData());
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("quovant.lock"))));

        // Every folder the client and its engine made below the data folder is the user's alone
        // (the image cache is among them, on by default).
        QVERIFY(QDir(home.filePath(QStringLiteral("cache"))).exists());
        QDirIterator it(home.path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        int folders = 0;
        while (it.hasNext()) {
            const QString dir = it.next();
            struct stat st;
            QCOMPARE(::lstat(QFile::encodeName(dir).constData(), &st), 0);
            QVERIFY2((st.st_mode & 0777) == 0700, qPrintable(QStringLiteral("%1 %2").arg(st.st_mode & 0777, 0, 8).arg(dir)));
            ++folders;
        }
        QVERIFY(folders >= 8);
    }

    void aLockLeftByAKilledClientIsTakenOver() {
        QTemporaryDir home(QStringLiteral(QV_BINARY_DIR "/e2e-lock-XXXXXX"));
        WriteDataFiles(home.path());
        {
            Client killed(home.path());
            QVERIFY(killed.Start());
            QVERIFY(killed.WaitRunning(home.path()));
            killed.Signal(SIGKILL);
            QVERIFY(killed.Process().waitForFinished(30000));
        }
        QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("quovant.lock"))));
        QCOMPARE(ReadAll(home.filePath(QStringLiteral("inf/users.xml"))), kUsers);

        Client next(home.path());
        QVERIFY(next.Start());
        QVERIFY2(next.WaitRunning(home.path()), next.Err().constData());
        QCOMPARE(next.Process().state(), QProcess::Running);
        next.Signal(SIGTERM);
        QVERIFY(next.Process().waitForFinished(30000));
        QCOMPARE(next.Process().exitCode(), 0);
        QVERIFY(ReadAll(home.filePath(QStringLiteral("inf/users.xml"))).contains("<settings>"));
    }

    void aReadOnlyDataFolderIsSaidOnceAndNothingIsWritten() {
        QTemporaryDir base(QStringLiteral(QV_BINARY_DIR "/e2e-ro-XXXXXX"));
        const QString home = base.filePath(QStringLiteral("home"));
        TmpFs fs;
        if (!fs.Mount(home, "16m")) QSKIP("mounting a tmpfs needs root");
        WriteDataFiles(home);
        QDir().mkpath(home + "/engine");
        QVERIFY(fs.ReadOnly());

        Client client(home);
        QVERIFY(client.Start());
        QVERIFY(client.WaitRunning(home));
        QTest::qWait(2000);
        QCOMPARE(client.Process().state(), QProcess::Running);
        client.Signal(SIGTERM);
        QVERIFY(client.Process().waitForFinished(30000));
        const QString err = QString::fromUtf8(client.Err());
        QCOMPARE(err.count(QStringLiteral("недоступна для записи")), 1);
        QVERIFY2(!err.contains(QStringLiteral("Не удалось сохранить")), qPrintable(err));
        QCOMPARE(client.Process().exitCode(), 0);
        QCOMPARE(ReadAll(home + "/inf/users.xml"), kUsers);
    }

    void sigtermOnAFullDiskExitsAtOnceWithTheOldFiles() {
        QTemporaryDir base(QStringLiteral(QV_BINARY_DIR "/e2e-full-XXXXXX"));
        const QString home = base.filePath(QStringLiteral("home"));
        TmpFs fs;
        if (!fs.Mount(home, "32m")) QSKIP("mounting a tmpfs needs root");
        WriteDataFiles(home);
        XServer x;
        const QString display = x.Start();

        Client client(home, display);
        QVERIFY(client.Start());
        QVERIFY2(client.WaitRunning(home), client.Err().constData());
        fs.Fill();
        QElapsedTimer clock;
        clock.start();
        client.Signal(SIGTERM);
        QVERIFY2(client.Process().waitForFinished(20000), "the exit waits for something");
        qInfo("exit took %lld ms (%s)", static_cast<long long>(clock.elapsed()),
              display.isEmpty() ? "off screen" : qPrintable("X server " + display));
        QCOMPARE(client.Process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.Process().exitCode(), 1);
        QVERIFY2(QString::fromUtf8(client.Err()).contains(QStringLiteral("Не удалось сохранить")), client.Err().constData());
        QCOMPARE(ReadAll(home + "/inf/users.xml"), kUsers);
    }
};

QV_TEST_CLASS(DataSafetyEndToEndTest)

#include "DataSafetyEndToEndTest.moc"
