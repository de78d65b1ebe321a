#pragma once
// Shared pieces of the end-to-end tests: the demo game site as a child process, a program
// folder with accounts, and waits on the real browser engine. Each end-to-end test file is a
// program of its own that starts the real client (CProgram) against the site.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <utility>

#include "browser/TWBrowser.h"

namespace qv::e2e {

// Waits are generous: a loaded machine makes the engine slow, and a wait ends as soon as its
// condition holds.
constexpr int kPageWait = 60000;

// Runs script in a page and waits for its value. A result asked for while the page changes
// renderer (the first navigation from the empty page) never comes, so a wait is short and
// callers that poll ask again.
inline QVariant Eval(QWebEnginePage* page, const QString& script, int timeoutMs = 8000) {
    auto state = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    page->runJavaScript(script, [state](const QVariant& v) {
        state->first = true;
        state->second = v;
    });
    (void)QTest::qWaitFor([&] { return state->first; }, timeoutMs);
    return state->second;
}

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

}  // namespace qv::e2e
