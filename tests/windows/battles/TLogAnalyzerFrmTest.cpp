// The log analyzer window: its page from the page library, a login handed in starts the work
// through the page's own call, a failure reaches the page, Stop works from the page.
#include <QApplication>
#include <QTest>
#include <QWebEnginePage>
#include <functional>

#include "battles/CLogAnalyzer.h"
#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/CoreTestUtil.h"
#include "core/ManualEventLoop.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "model/CBKUser.h"
#include "windows/battles/TLogAnalyzerFrm.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"
#include "common/BrowserEval.h"

using namespace qv;

namespace {

using qv::test::Eval;

}  // namespace

class TLogAnalyzerFrmTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetResourceFolder(QV_RESOURCES_DIR); }

    void loginFromACharacterPageStartsAndFailsVisibly() {
        std::vector<std::pair<std::string, std::function<void(const std::string&)>>> asked;
        auto previous = CBKUser::SetShortInfoFetch(
            [&](const std::string& login, std::function<void(const std::string&)> done) { asked.push_back({login, done}); });
        test::TempDir dir;
        TMyRegistry settings(dir.path(), true);
        CResource resources(QV_RESOURCES_DIR);
        TQV data(settings, resources);
        ManualEventLoop loop;
        TLogAnalyzerFrm w(settings, data, loop, loop);
        QCOMPARE(w.windowTitle(), QStringLiteral("Анализатор логов поединков - V1.0"));
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        // Made at start and kept hidden: the page (and its renderer) comes with the first show.
        QVERIFY(!w.HasBrowser());
        // Handed in before the page has loaded: it waits for the page.
        w.ShowWith(Cp1251::FromUtf8("Сова"));
        QVERIFY(w.HasBrowser());
        QVERIFY(QTest::qWaitFor([&] { return !asked.empty(); }, 15000));
        QCOMPARE(asked[0].first, Cp1251::FromUtf8("Сова"));
        QCOMPARE(w.Analyzer().GetState(), CLogAnalyzer::State::FindingCharacter);
        QCOMPARE(w.Analyzer().Days(), 3);
        QCOMPARE(w.Analyzer().Maximum(), 20);
        QCOMPARE(Eval(w.Browser(), "document.F.login.value").toString(), QStringLiteral("Сова"));
        QVERIFY(Eval(w.Browser(), "document.F.go.disabled").toBool());

        // Nobody of that name: the page says so and is ready again.
        asked[0].second("");
        loop.RunPending();
        QVERIFY(QTest::qWaitFor(
            [&] { return Eval(w.Browser(), "document.body.innerText").toString().contains(QStringLiteral("Персонаж не обнаружен!")); },
            10000));
        QVERIFY(!Eval(w.Browser(), "document.F.go.disabled").toBool());
        test::SaveScreenshot(w, QStringLiteral("log_analyzer"));

        // Started from the page with its own values, stopped from the page.
        Eval(w.Browser(), "document.F.days.value='15'; document.F.max.value='0'; start()");
        QVERIFY(QTest::qWaitFor([&] { return asked.size() == 2; }, 10000));
        QCOMPARE(w.Analyzer().Days(), 10);
        QCOMPARE(w.Analyzer().Maximum(), 1);
        Eval(w.Browser(), "stop()");
        QVERIFY(QTest::qWaitFor([&] { return w.Analyzer().GetState() == CLogAnalyzer::State::Idle; }, 10000));
        asked[1].second("login=x\r\n");  // a late answer after Stop changes nothing
        loop.RunPending();
        QCOMPARE(w.Analyzer().GetState(), CLogAnalyzer::State::Idle);
        CBKUser::SetShortInfoFetch(std::move(previous));
    }
};

QV_TEST_CLASS(TLogAnalyzerFrmTest)
#include "TLogAnalyzerFrmTest.moc"
