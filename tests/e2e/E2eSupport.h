#pragma once
// Shared pieces of the end-to-end tests: the demo game site as a child process, the client
// started on a program folder of its own and logged in (ClientFixture), and waits on the real
// browser engine. Each end-to-end test class runs in a process of its own (see
// common/TestRegistry.h) and starts the real client (CProgram) against the site.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <csignal>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <utility>
#include <vector>

#include "browser/TWBrowser.h"
#include "common/BrowserEval.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/TMainFrm.h"

namespace qv::e2e {

// Waits are generous: a loaded machine makes the engine slow, and a wait ends as soon as its
// condition holds.
constexpr int kPageWait = 60000;

// Scripts run in a page through the shared helper (common/BrowserEval.h). A result asked for
// while the page changes renderer (the first navigation from the empty page) never comes, so
// callers that poll ask again.
using qv::test::Eval;

// Waits until the client's first page (the start page the start-up timer opens) has loaded.
// Scripts run in the page before then can lose their answers when the engine moves the page to
// its own renderer, so tests wait for this before their first Eval.
inline bool WaitFirstPage(TWBrowser& browser, int timeoutMs = kPageWait) {
    QWebEnginePage* page = browser.Page();
    return QTest::qWaitFor([&] {
        return page->url().scheme().startsWith(QStringLiteral("http")) && !page->title().isEmpty() &&
               page->title() != page->url().toString() && page->title() != page->url().host() + page->url().path();
    }, timeoutMs);
}

inline bool WaitLoaded(TWBrowser& browser, int timeoutMs = kPageWait) {
    QSignalSpy spy(browser.Page(), &QWebEnginePage::loadFinished);
    return spy.wait(timeoutMs);
}

inline QString FindFileBelow(const QString& folder) {
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bundled demo game site on a free loopback port, ended with the test process.
class DemoSite {
public:
    ~DemoSite() { Stop(); }

    bool Start() {
        process_.setProgram(QStringLiteral(QV_DEMO_SITE_BIN));
        process_.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process_.start();
        if (!process_.waitForStarted(10000)) return false;
        QByteArray out;
        (void)QTest::qWaitFor([&] {
            out += process_.readAllStandardOutput();
            return out.contains('\n');
        }, kPageWait);
        const auto m = QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)")).match(QString::fromLatin1(out));
        if (!m.hasMatch()) return false;
        port_ = m.captured(1).toInt();
        return port_ > 0;
    }

    void Stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    int Port() const { return port_; }
    QProcess& Process() { return process_; }

    // Points the client made next at the site (the library's upstream proxy).
    void PointClientHere() const {
        qputenv("QUOVANT_PROXY", QByteArray("127.0.0.1:") + QByteArray::number(port_));
    }

private:
    QProcess process_;
    int port_ = 0;
};

// inf/users.xml with one account (password "secret1") and the given further sections
// (<settings>, lists) after it.
inline QByteArray OneAccountUsersFile(const QString& login, const QString& sections = {}) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base>"
                          "<users active=\"0\" Encoded=\"False\"><user login=\"%1\" password=\"secret1\"/></users>%2"
                          "</base>")
        .arg(login, sections)
        .toUtf8();
}

// The real client against the demo site on a program folder of its own (below the build
// folder, named <prefix>-XXXXXX): the start-up and log-in every end-to-end class shares.
// Start and LogIn return false with Problem() saying what did not happen:
//     QVERIFY2(client_.Start(usersFile), client_.Problem());
class ClientFixture {
public:
    explicit ClientFixture(const char* prefix = "e2e-home")
        : home_(QStringLiteral(QV_BINARY_DIR "/") + QLatin1String(prefix) + QStringLiteral("-XXXXXX")) {}
    ~ClientFixture() { Stop(); }

    QTemporaryDir& Home() { return home_; }
    const QTemporaryDir& Home() const { return home_; }
    DemoSite& Demo() { return demo_; }
    CProgram& Program() { return *program_; }
    // The running client's settings, data module and what the game has told it.
    TMyRegistry& Settings() const { return *program_->Settings(); }
    TQV& Data() const { return *program_->Data(); }
    GameSession& Session() const { return program_->Objects()->Session(); }
    TMainFrm* Main() const { return program_->MainWindow(); }
    QWebEnginePage* MainPage() const { return Main()->MainBrowser()->Page(); }
    const char* Problem() const { return problem_.constData(); }

    // Starts the site and the client (usersFile, when given, as inf/users.xml; other files of
    // the folder are written before) and waits until the start page has loaded and the window
    // is shown.
    bool Start(const QByteArray& usersFile = {}) {
        if (!home_.isValid()) return Fail("no program folder");
        if (!demo_.Start()) return Fail("the demo site did not start");
        if (!usersFile.isEmpty() && !WriteFile(home_.filePath(QStringLiteral("inf/users.xml")), usersFile))
            return Fail("inf/users.xml was not written");
        qputenv("QUOVANT_HOME", home_.path().toUtf8());
        demo_.PointClientHere();
        program_ = std::make_unique<CProgram>(std::vector<std::string>{"quovant"});
        if (!program_->Start() || !Main()) return Fail("the client did not start");
        if (!WaitFirstPage(*Main()->MainBrowser())) return Fail("the start page did not load");
        if (!QTest::qWaitForWindowExposed(Main())) return Fail("the main window was not shown");
        return true;
    }

    // Logs in with the start page's first account link and waits for the game's frames.
    bool LogIn() {
        if (!QTest::qWaitFor([&] { return Eval(MainPage(), QStringLiteral("!!document.querySelector('#qvApers a')")).toBool(); },
                             kPageWait))
            return Fail("no account link on the start page at " + Main()->MainBrowser()->LocationAddress().toUtf8());
        Eval(MainPage(), QStringLiteral("document.querySelector('#qvApers a').click();true"));
        if (!QTest::qWaitFor([&] { return Eval(MainPage(), QStringLiteral("top.frames.length")).toInt() >= 5; }, kPageWait))
            return Fail("the game's frames did not come after the login");
        return true;
    }

    // Closes the client the way the program does at exit (its data files saved); the program
    // object stays for the test to look at.
    void Shutdown() {
        if (program_ && !shutDown_) program_->Shutdown();
        shutDown_ = true;
    }

    // Shuts the client down, ends it and stops the site.
    void Stop() {
        Shutdown();
        program_.reset();
        demo_.Stop();
    }

private:
    bool Fail(const QByteArray& what) {
        problem_ = what;
        return false;
    }

    QTemporaryDir home_;
    DemoSite demo_;
    std::unique_ptr<CProgram> program_;
    bool shutDown_ = false;
    QByteArray problem_;
};

}  // namespace qv::e2e
