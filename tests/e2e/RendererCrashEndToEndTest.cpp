// A page whose renderer process dies: the logged-in client's game tab shows the notice with its
// reload button, loads the game again by itself, and the log says so. The renderer is killed
// from outside, as the system's out-of-memory killer would.
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <mutex>

#include "browser/TWBrowserPage.h"
#include "E2eSupport.h"
#include "browser/CCrashNotice.h"
#include "common/TestRegistry.h"
#include "core/ILogSink.h"
#include "core/Log.h"
#include "windows/common/WindowTestUtil.h"

namespace qv::e2e {

namespace {

class RecordingLog final : public ILogSink {
public:
    bool Enabled(LogCategory, LogLevel level) const override { return level >= LogLevel::Warning; }
    void Write(LogCategory category, LogLevel, std::string_view message) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (category == LogCategory::Browser) lines_.emplace_back(message);
    }
    bool Has(const std::string& part) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& l : lines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace

class RendererCrashEndToEndTest : public QObject {
    Q_OBJECT

    ClientFixture client_{"e2e-crash"};
    RecordingLog log_;
    ILogSink* previousLog_ = nullptr;

    TWBrowser& Game() const { return *client_.Main()->MainBrowser(); }
    int Frames() const { return Eval(client_.MainPage(), QStringLiteral("top.frames.length")).toInt(); }

    // Kills the game tab's renderer and waits until the engine reports it gone.
    bool KillRenderer() {
        const qint64 pid = client_.MainPage()->renderProcessPid();
        if (pid <= 0) return false;
        QSignalSpy died(client_.MainPage(), &QWebEnginePage::renderProcessTerminated);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        return died.wait(kPageWait) || !died.isEmpty();
    }

private slots:
    void initTestCase() {
        previousLog_ = SetLogSink(&log_);
        QVERIFY2(client_.Start(OneAccountUsersFile(QStringLiteral("Гроза"))), client_.Problem());
        QVERIFY2(client_.LogIn(), client_.Problem());
    }

    void killedGameRendererComesBackByItself() {
        const qint64 before = client_.MainPage()->renderProcessPid();
        QVERIFY(!Game().CrashNotice());  // nothing for a screen reader to meet before a crash
        QVERIFY(KillRenderer());
        CCrashNotice* notice = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (notice = Game().CrashNotice()) != nullptr; }, 5000));
        QVERIFY(notice->isVisible() || QTest::qWaitFor([&] { return notice->isVisible(); }, 2000) ||
                log_.Has("loading it again"));
        QVERIFY2(notice->Text().startsWith(QStringLiteral("Страница аварийно завершилась …")), qPrintable(notice->Text()));
        // The game's frames are back in a new renderer, and the notice is gone.
        QVERIFY(QTest::qWaitFor([&] { return client_.MainPage()->renderProcessPid() > 0 &&
                                             client_.MainPage()->renderProcessPid() != before && Frames() >= 5; },
                                kPageWait));
        QVERIFY(QTest::qWaitFor([&] { return !notice->isVisible(); }, kPageWait));
        QVERIFY(log_.Has("died"));
        QVERIFY(log_.Has("loading it again"));
    }

    // Within a minute of that reload the page is not loaded again by itself (a page that
    // always crashes would loop): the notice stays with its button, which loads it again.
    void secondCrashWaitsForTheButton() {
        QVERIFY(KillRenderer());
        CCrashNotice* notice = Game().CrashNotice();
        QVERIFY(notice);
        QVERIFY(QTest::qWaitFor([&] { return notice->isVisible(); }, 5000));
        QTest::qWait(1500);
        QVERIFY(notice->isVisible());
        QVERIFY(notice->Text().contains(QStringLiteral("Обновить страницу")));
        test::SaveScreenshot(*client_.Main(), QStringLiteral("renderer_crash_notice"));
        QTest::mouseClick(notice->ReloadButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return client_.MainPage()->renderProcessPid() > 0 && Frames() >= 5; }, kPageWait));
        QVERIFY(QTest::qWaitFor([&] { return !notice->isVisible(); }, kPageWait));
    }

    void cleanupTestCase() {
        client_.Stop();
        SetLogSink(previousLog_);
    }
};

}  // namespace qv::e2e

QV_TEST_CLASS(qv::e2e::RendererCrashEndToEndTest)

#include "RendererCrashEndToEndTest.moc"
