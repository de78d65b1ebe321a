// The new-version window over a loopback HTTP server: a signed download is saved and started
// and the program ends; a tampered, older, unsigned or broken-off download shows its error and
// starts nothing; the download shows its progress and can be stopped.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <sodium.h>

#include "common/LoopbackHttpServer.h"
#include "common/TestSigningKey.h"
#include "core/CoreTestUtil.h"
#include "core/CResource.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "model/GameSession.h"
#include "core/net/HttpSession.h"
#include "qt/CQtMainThreadPoster.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/utilities/TNewVersionForm.h"
#include "common/TestRegistry.h"

using qv::TNewVersionForm;
using qv::UpdateResult;
using qvtest::HttpTestRequest;
using qvtest::HttpTestResponse;

namespace {

// A small script served as the download body; the tests compare the saved file against these
// bytes.
const std::string kProgram = "#!/bin/sh\necho started\n";
// Newer than any version the client runs as.
const std::string kOffered = "99.0.0.0";

}  // namespace

class TNewVersionFormTest : public QObject {
    Q_OBJECT
private:
    // Signs the manifests served below. The form trusts it only when Setup is given its public key
    // in hex.
    qvtest::TestSigningKey signer_;
    // Declared before server_, so the body exists before the server can answer. It is 23 + 1 +
    // 200000 + 1 = 200025 bytes, which is about 195.3 KB, and the progress label is checked for
    // that figure.
    const std::string slowBody_ = kProgram + "#" + std::string(200000, 'x') + "\n";
    // Most downloads come with a ".sig" manifest. tampered.exe has a manifest that signs a
    // different body, older.exe claims version "1.0", and unsigned.exe has no manifest, so its
    // ".sig" request gets the 404 at the end. cut.exe is truncated, and slow.exe is 400000 bytes
    // sent with 40 ms pauses, so it can still be stopped while it runs.
    qvtest::LoopbackHttpServer server_{[this](const HttpTestRequest& r) {
        HttpTestResponse res;
        // The comma operator sets both response fields in one statement.
        if (r.target == "/data/good.exe") res.body = slowBody_, res.chunkDelayMs = 5;
        else if (r.target == "/data/good.exe.sig") res.body = signer_.Manifest("good.exe", kOffered, slowBody_);
        else if (r.target == "/data/tampered.exe") res.body = kProgram + "echo changed\n";
        else if (r.target == "/data/tampered.exe.sig") res.body = signer_.Manifest("tampered.exe", kOffered, kProgram);
        else if (r.target == "/data/older.exe") res.body = kProgram;
        else if (r.target == "/data/older.exe.sig") res.body = signer_.Manifest("older.exe", "1.0", kProgram);
        else if (r.target == "/data/unsigned.exe") res.body = kProgram;
        else if (r.target == "/data/cut.exe") res.body = std::string(100000, 'x'), res.truncate = true;
        else if (r.target == "/data/cut.exe.sig") res.body = signer_.Manifest("cut.exe", kOffered, std::string(100000, 'x'));
        else if (r.target == "/data/slow.exe") res.body = std::string(400000, 'x'), res.chunkDelayMs = 40;
        else if (r.target == "/data/slow.exe.sig") res.body = signer_.Manifest("slow.exe", kOffered, std::string(400000, 'x'));
        else res.status = 404, res.body = "Not found";
        return res;
    }};

    // Each test gets its own folder and settings, and the update key is set before the form is
    // built. The start callback records each path and reports success, while the quit callback
    // only counts calls.
    struct Setup {
        qv::test::TempDir dir;
        qv::TMyRegistry settings{dir.path(), true};
        std::vector<std::string> started;
        int quits = 0;
        // Declared last, so it is destroyed first, while the vector and counter its callbacks
        // write to still exist.
        std::unique_ptr<TNewVersionForm> form;
        explicit Setup(const std::string& key) {
            settings.updateKey = key;
            form = std::make_unique<TNewVersionForm>(
                settings, qv::CQtMainThreadPoster::Instance(), nullptr,
                [this](const std::string& path) {
                    started.push_back(path);
                    return true;
                },
                [this] { ++quits; });
        }
    };

    QString Url(const char* path) const { return QString::fromStdString(server_.Url(path)); }

private slots:
    // No proxy, so every request goes straight to the loopback server.
    void initTestCase() { qv::HttpSession::Open().SetProxy(false, "", 0); }

    void showsTheVersionWithProgressHidden() {
        Setup s(signer_.PublicHex());
        // Called with the version alone, the form keeps its built-in address, as checked two lines
        // below.
        s.form->SetVersion(QStringLiteral("3.2.0.7"));
        QCOMPARE(s.form->windowTitle(), QStringLiteral("Загрузка новой версии ..."));
        QCOMPARE(s.form->VersionLabel()->text(), QStringLiteral("3.2.0.7"));
        QVERIFY(s.form->VersionLabel()->font().bold());
        QCOMPARE(s.form->Url(), QStringLiteral("http://home.quovant.example/data/zerizavidu.exe"));
        s.form->show();
        // Before a download starts, the progress bar and its label are hidden.
        QVERIFY(!s.form->Progress()->isVisible());
        QVERIFY(!s.form->ProgressLabel()->isVisible());
        qv::test::SaveScreenshot(*s.form, QStringLiteral("new_version"));
    }

    void signedDownloadIsStartedAndTheProgramEnds() {
        Setup s(signer_.PublicHex());
        s.form->SetVersion(QStringLiteral("3.2.0.7"), Url("/data/good.exe"));
        s.form->show();
        QTest::mouseClick(s.form->DownloadButton(), Qt::LeftButton);
        QVERIFY(s.form->Progress()->isVisible());
        QVERIFY(!s.form->DownloadButton()->isEnabled());
        QVERIFY(s.form->CancelButton()->isEnabled());  // a download can be stopped
        // Chunks arrive every 5 ms, so the label is polled for up to 10 s until it shows the 195.x
        // KB total.
        QTRY_VERIFY_WITH_TIMEOUT(s.form->ProgressLabel()->text().contains(QStringLiteral("кб из 195.")), 10000);
        QVERIFY(s.form->ProgressLabel()->text().contains(QStringLiteral("Осталось: ")));
        qv::test::SaveScreenshot(*s.form, QStringLiteral("new_version_progress"));
        // The quit callback fires once after the program is started, which ends the wait.
        QTRY_COMPARE_WITH_TIMEOUT(s.quits, 1, 20000);
        QCOMPARE(s.form->Result(), UpdateResult::Started);
        // The file is saved under "updates/ZerizavIDU" in the program folder, whatever name the
        // URL has.
        QCOMPARE(s.started, std::vector<std::string>{s.dir.path() + "updates/ZerizavIDU"});
        QCOMPARE(qv::test::ReadFile(s.started[0]), slowBody_);
        QCOMPARE(s.form->Progress()->value(), 100);
    }

    // Each row gives the served path, the result expected as an int, and a text fragment that must
    // appear both in the single message box and in the progress label.
    void refusedDownloadsShowTheirErrorAndStartNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("tampered") << "/data/tampered.exe" << int(UpdateResult::FileMismatch)
                                  << "Файл обновления не совпадает с подписанным описанием";
        QTest::newRow("older") << "/data/older.exe" << int(UpdateResult::OlderVersion)
                               << "Предложенная версия старше установленной";
        QTest::newRow("unsigned") << "/data/unsigned.exe" << int(UpdateResult::NoSignature)
                                  << "Обновление не подписано";
        QTest::newRow("broken off") << "/data/cut.exe" << int(UpdateResult::BrokenOff)
                                    << "Произошла ошибка при загрузке данных.";
    }
    void refusedDownloadsShowTheirErrorAndStartNothing() {
        QFETCH(QString, path);
        QFETCH(int, result);
        QFETCH(QString, text);
        // The boxes are collected here rather than shown, so none blocks the test; the count after
        // the run must be one.
        qv::MessageBoxCapture boxes;
        Setup s(signer_.PublicHex());
        s.form->SetVersion(QStringLiteral("3.2.0.7"), Url(path.toUtf8().constData()));
        s.form->show();
        QTest::mouseClick(s.form->DownloadButton(), Qt::LeftButton);
        // Polls until the download has finished, however it ended.
        QTRY_VERIFY_WITH_TIMEOUT(!s.form->Downloading(), 20000);
        QCOMPARE(int(s.form->Result()), result);
        QVERIFY(s.started.empty());
        QCOMPARE(s.quits, 0);
        // A refused download leaves no file at the update path.
        QVERIFY(!qv::test::FileExists(s.dir.path() + "updates/ZerizavIDU"));
        QCOMPARE(boxes.Boxes().size(), std::size_t(1));
        QVERIFY(QString::fromStdString(boxes.Boxes()[0].text).contains(text));
        QVERIFY(s.form->ProgressLabel()->text().contains(text));
        QVERIFY(!s.form->DownloadButton()->isEnabled());
        if (result == int(UpdateResult::FileMismatch))
            qv::test::SaveScreenshot(*s.form, QStringLiteral("new_version_tampered"));
        if (result == int(UpdateResult::OlderVersion))
            qv::test::SaveScreenshot(*s.form, QStringLiteral("new_version_older"));
    }

    void theDemoKeyIsNotTrustedByDefault() {
        qv::MessageBoxCapture boxes;
        // tampered.exe is signed by signer_, not by this key, so the result expected is
        // BadSignature rather than FileMismatch.
        Setup s(qv::kDefaultUpdateKey);  // the project's key: a file signed with another is refused
        s.form->SetVersion(QStringLiteral("3.2.0.7"), Url("/data/tampered.exe"));
        // Starts without the window shown or a click.
        s.form->StartDownload();
        QTRY_VERIFY_WITH_TIMEOUT(!s.form->Downloading(), 20000);
        QCOMPARE(s.form->Result(), UpdateResult::BadSignature);
        QVERIFY(s.started.empty());
    }

    void cancelStopsTheDownload() {
        Setup s(signer_.PublicHex());
        s.form->SetVersion(QStringLiteral("3.2.0.7"), Url("/data/slow.exe"));
        s.form->show();
        QTest::mouseClick(s.form->DownloadButton(), Qt::LeftButton);
        // The download is checked right after the click; at 40 ms per chunk the 400000-byte body
        // is far from done.
        QVERIFY(s.form->Downloading());
        QTest::mouseClick(s.form->CancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!s.form->Downloading(), 10000);
        QCOMPARE(s.form->Result(), UpdateResult::Stopped);
        // Stopping the download also hides the form.
        QVERIFY(!s.form->isVisible());
        QVERIFY(s.started.empty());
        QCOMPARE(s.quits, 0);
    }

    // Nothing is asserted here: the whole Setup, form included, is destroyed mid-download, and the
    // 300 ms wait gives the worker's pending reports time to arrive with no form left.
    void closingDuringADownloadLeavesNothingBehind() {
        auto s = std::make_unique<Setup>(signer_.PublicHex());
        s->form->SetVersion(QStringLiteral("3.2.0.7"), Url("/data/slow.exe"));
        s->form->StartDownload();
        QTest::qWait(100);
        s.reset();  // the worker's later reports reach nothing
        QTest::qWait(300);
    }

    void openedThroughTheRegistryWithTheVersionAnswer() {
        qv::test::TempDir dir;
        qv::TMyRegistry settings(dir.path(), true);
        qv::CResource resources(QV_RESOURCES_DIR);
        qv::TQV data(settings, resources);
        qv::test::RecordingFrame frame;
        qv::GameSession session;
        qv::WindowContext context{settings, data, session, frame, nullptr, nullptr, nullptr, nullptr, nullptr};
        qv::WindowRegistry registry;
        qv::RegisterUtilityWindows(registry, context);
        // The same arguments that open the form from outside: the version to show and the download
        // address.
        qv::WindowArgs args{{"version", "3.3.0.1"}, {"url", "http://home.quovant.example/data/zerizavidu.exe"}};
        QVERIFY(registry.Open("TNewVersionForm", args));
        auto* form = registry.As<TNewVersionForm>("TNewVersionForm");
        QVERIFY(form && form->isVisible());
        QCOMPARE(form->VersionLabel()->text(), QStringLiteral("3.3.0.1"));
        QCOMPARE(form->Url(), QStringLiteral("http://home.quovant.example/data/zerizavidu.exe"));
        // The windows are cleared before the objects of the context they were built on go away.
        registry.Clear();
    }
};

QV_TEST_CLASS(TNewVersionFormTest)
#include "TNewVersionFormTest.moc"
