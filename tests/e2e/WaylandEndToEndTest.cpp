// The client on a Wayland desktop: a headless compositor (weston's headless back end) on a
// socket in a runtime folder of its own; the real client starts maximised, shows the start
// page, logs in on the demo site, raises its window for a second start, shows a notice
// without opacity warnings, and closes saving its data without storing the 0,0 a Wayland
// client reads for its place. Skipped, with the reason, only where weston cannot run.
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "browser/TWBrowserPage.h"
#include "E2eSupport.h"
#include "common/TestRegistry.h"
#include "core/Cp1251.h"
#include "mainwindow/TMSplash.h"
#include "mainwindow/panels/TreminderFrm.h"
#include "qt/CInstanceLock.h"
#include "qt/CPlatformChoice.h"
#include "windows/common/WindowTestUtil.h"

namespace qv::e2e {

namespace {

constexpr const char* kSkipVariable = "QV_WAYLAND_SKIP";
constexpr const char* kSocket = "qv-e2e-wayland";

QStringList& Warnings() {
    static QStringList warnings;
    return warnings;
}
QtMessageHandler g_previous = nullptr;
void Record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtDebugMsg) Warnings() << text;
    if (g_previous) g_previous(type, context, text);
}

// weston with the headless back end, for the length of the class's run.
class HeadlessWeston {
public:
    bool Start(QString* why) {
        if (!CPlatformChoice::Installed("wayland")) return Fail(why, "the Wayland platform plug-in (qt6-wayland) is not installed");
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty()) return Fail(why, "weston is not installed");
        char folder[] = "/tmp/qv-wayland-XXXXXX";
        if (!mkdtemp(folder)) return Fail(why, "no runtime folder");
        runtime_ = QString::fromLatin1(folder);
        const QByteArray program = weston.toLocal8Bit();
        const QByteArray socket = QByteArray("--socket=") + kSocket;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            setenv("XDG_RUNTIME_DIR", folder, 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("DISPLAY");
            const QByteArray log = QByteArray(folder) + "/weston.log";
            execl(program.constData(), "weston", "--backend=headless-backend.so", socket.constData(), "--width=1280",
                  "--height=800", "--idle-time=0", ("--log=" + log).constData(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid_ < 0) return Fail(why, "weston could not be started");
        const QString path = runtime_ + QLatin1Char('/') + QLatin1String(kSocket);
        for (int i = 0; i < 150; ++i) {
            if (QFileInfo::exists(path)) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return Fail(why, "weston ended at start: " + ReadFile(runtime_ + QStringLiteral("/weston.log")).right(400));
            }
            usleep(100 * 1000);
        }
        return Fail(why, "weston made no socket in 15 s");
    }
    ~HeadlessWeston() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (!runtime_.isEmpty()) QDir(runtime_).removeRecursively();
    }
    const QString& Runtime() const { return runtime_; }

private:
    static bool Fail(QString* why, const QByteArray& text) {
        *why = QString::fromUtf8(text);
        return false;
    }
    pid_t pid_ = -1;
    QString runtime_;
};

}  // namespace

class WaylandEndToEndTest : public QObject {
    Q_OBJECT

    ClientFixture client_{"e2e-wayland"};

    TMainFrm* Main() const { return client_.Main(); }

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsSet(kSkipVariable))
            QSKIP(qPrintable(QStringLiteral("no Wayland compositor: ") + qEnvironmentVariable(kSkipVariable)));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        g_previous = qInstallMessageHandler(&Record);
    }

    void startsMaximisedAndLogsIn() {
        // A place stored by an earlier run on X11; maximised by default.
        const QByteArray users = OneAccountUsersFile(
            QStringLiteral("Волна"), QStringLiteral("<settings><main windowX=\"123\" windowY=\"77\" windowWidth=\"900\" "
                                                    "windowHeight=\"600\"/></settings>"));
        QVERIFY2(client_.Start(users), client_.Problem());
        // The compositor answers the request with the output's width and its height less its
        // own panel (which the client is not told of); the window's frame fills that.
        QVERIFY(QTest::qWaitFor([&] { return bool(Main()->windowState() & Qt::WindowMaximized); }, 10000));
        const QSize area = Main()->screen()->geometry().size();
        QVERIFY2(QTest::qWaitFor([&] { return Main()->frameGeometry().width() == area.width() &&
                                              Main()->frameGeometry().height() >= area.height() - 64; }, 10000),
                 qPrintable(QStringLiteral("%1x%2 of %3x%4").arg(Main()->frameGeometry().width())
                                .arg(Main()->frameGeometry().height()).arg(area.width()).arg(area.height())));
        // The splash, while it shows, belongs to the main window, so the compositor keeps it
        // over it.
        if (TMSplash* splash = client_.Program().Splash(); splash && splash->windowHandle())
            QCOMPARE(splash->windowHandle()->transientParent(), Main()->windowHandle());
        QVERIFY2(client_.LogIn(), client_.Problem());
        test::SaveScreenshot(*Main(), QStringLiteral("wayland_main_window"));
    }

    // A notice shows at once without a fade (the platform has no window opacity) and without
    // a warning per fade step; it belongs to the main window and sits inside it.
    void noticeShowsWithoutOpacityWarnings() {
        Warnings().clear();
        TreminderFrm& popup = Main()->Notices();
        popup.ShowNotice("Получено сообщение от:\r\nСова\r\nжду у ворот");
        QTest::qWait(600);
        QVERIFY(popup.isVisible());
        QVERIFY(!TreminderFrm::Fades());
        for (const QString& w : Warnings()) QVERIFY2(!w.contains(QStringLiteral("opacity")), qPrintable(w));
        QVERIFY(popup.windowHandle());
        QCOMPARE(popup.windowHandle()->transientParent(), Main()->windowHandle());
        QVERIFY(Main()->geometry().contains(popup.geometry()));
        popup.hide();
    }

    // A second start while the window is minimised: the running client gets the start's
    // activation token over the instance socket and brings its window back.
    void secondStartBringsTheWindowBack() {
        CInstanceLock lock(client_.Home().path() + QStringLiteral("/second-start"));
        QCOMPARE(lock.Acquire(), CInstanceLock::Result::Owner);
        QString token = QStringLiteral("(none)");
        lock.OnActivate = [&](const QString& t) {
            token = t;
            Main()->BringForward(t);
        };
        Main()->showMinimized();
        QVERIFY(QTest::qWaitFor([&] { return Main()->isMinimized(); }, 5000));
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("token-from-the-launcher"));
        env.insert(QStringLiteral("QV_E2E_SECOND_START"), client_.Home().path() + QStringLiteral("/second-start"));
        second.setProcessEnvironment(env);
        second.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(second.waitForStarted(10000));
        QVERIFY(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 30000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(QTest::qWaitFor([&] { return token != QLatin1String("(none)"); }, 5000));
        QCOMPARE(token, QStringLiteral("token-from-the-launcher"));
        QVERIFY(QTest::qWaitFor([&] { return Main()->isVisible() && !Main()->isMinimized(); }, 5000));
    }

    void closesSavingItsData() {
        Main()->Frame().RequestExit();
        QVERIFY(QTest::qWaitFor([&] { return !Main()->isVisible(); }, kPageWait));
        client_.Shutdown();
        const QString users = QString::fromUtf8(
            Cp1251::ToUtf8(ReadFile(client_.Home().filePath(QStringLiteral("inf/users.xml"))).toStdString()).c_str());
        // The place a Wayland client cannot know is kept; the toolkit's record of the window
        // is stored beside it.
        QVERIFY2(users.contains(QStringLiteral("windowX=\"123\"")) && users.contains(QStringLiteral("windowY=\"77\"")),
                 qPrintable(users.left(800)));
        QVERIFY(users.contains(QStringLiteral("<Window geometry=\"")));
        QVERIFY(users.contains(QStringLiteral("Волна")));
    }

    void cleanupTestCase() {
        if (g_previous) qInstallMessageHandler(g_previous);
        client_.Stop();
    }
};

namespace {

// The class's process: the compositor first, then the usual application on its socket.
int RunUnderWeston(int argc, char** argv) {
    HeadlessWeston weston;
    QString why;
    if (weston.Start(&why)) {
        qputenv("XDG_RUNTIME_DIR", weston.Runtime().toLocal8Bit());
        qputenv("WAYLAND_DISPLAY", kSocket);
        qputenv("QT_QPA_PLATFORM", "wayland");
        qunsetenv("DISPLAY");
    } else {
        qputenv(kSkipVariable, why.toUtf8());
    }
    for (const test::TestClassEntry& entry : test::TestClasses())
        if (entry.name == "WaylandEndToEndTest") return test::RunTestClass(entry, argc, argv);
    return 1;
}

// The second start of the client as far as the instance socket goes: it finds the folder
// taken and hands over its request with its activation token.
int SecondStart() {
    int argc = 1;
    char name[] = "second-start";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    CInstanceLock lock(qEnvironmentVariable("QV_E2E_SECOND_START"));
    return lock.Acquire() == CInstanceLock::Result::HandedOver ? 0 : 3;
}

}  // namespace

}  // namespace qv::e2e

QV_TEST_CLASS_WITH_RUN(qv::e2e::WaylandEndToEndTest, &qv::e2e::RunUnderWeston)
QV_TEST_CHILD_MODE("QV_E2E_SECOND_START", &qv::e2e::SecondStart)

#include "WaylandEndToEndTest.moc"
