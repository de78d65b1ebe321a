// The other nicknames lookup in a real page: each step and the report reach the page's
// divMults; a loader whose browser is gone stops.
#include <QApplication>
#include <QTest>
#include <QWebEnginePage>
#include <functional>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/Cp1251.h"
#include "core/ManualEventLoop.h"
#include "model/CBKUser.h"
#include "windows/characters/COtherNicknames.h"
#include "common/TestRegistry.h"
#include "common/BrowserEval.h"

using namespace qv;

namespace {

// Converts UTF-8 literals to the CP1251 strings that the nick lists and the fetch answers use.
std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }

using qv::test::Eval;

// Reads the visible text of the divMults element by running script in the page.
QString Div(TWBrowser& b) { return Eval(b, "document.getElementById('divMults').innerText").toString(); }

}  // namespace

class COtherNicknamesTest : public QObject {
    Q_OBJECT
private slots:
    void stepsAndReportReachThePage() {
        // Short info answers at once: Сова is known, Никто is not.
        auto previous = CBKUser::SetShortInfoFetch([](const std::string& login, std::function<void(const std::string&)> done) {
            // The fake fetch answers synchronously: known data for Сова and an empty string for
            // any other login. The previous fetch is put back at the end so that other tests see
            // it.
            done(login == W("Сова") ? W("login=Сова\r\nlevel=8\r\nzodiac=2\r\ngamecity=Столица\r\n") : std::string());
        });
        ManualEventLoop loop;
        TWBrowser browser(nullptr, nullptr);
        browser.resize(400, 200);
        browser.show();
        browser.Page()->setHtml(QStringLiteral("<html><body><div id='divMults'>-</div></body></html>"));
        // setHtml loads asynchronously, so the test waits until the div shows its placeholder
        // before starting the lookup.
        QVERIFY(QTest::qWaitFor([&] { return Div(browser) == QStringLiteral("-"); }, 15000));

        // Each 500 ms of virtual time lets the loader take a step. Three such advances bring both
        // nicks and the final report to the page.
        COtherNicknames::Start(browser, {W("Сова"), W("Никто")}, loop);
        loop.Advance(500);
        QVERIFY(QTest::qWaitFor([&] { return Div(browser).contains(QStringLiteral("Данные на Сова получены!")); }, 10000));
        loop.Advance(500);
        loop.Advance(500);
        QString text;
        QVERIFY2(QTest::qWaitFor([&] {
                     text = Div(browser);
                     return text.contains(QStringLiteral("не найден"));
                 }, 10000),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Знак зодиака Телец")));
        QVERIFY(text.contains(QStringLiteral("Сова [8]")));
        QVERIFY(text.contains(QStringLiteral("Никто персонаж не найден в базе.")));
        CBKUser::SetShortInfoFetch(std::move(previous));
    }

    void goneBrowserStopsTheLoader() {
        // This fetch keeps each callback without answering, so the test decides when the first
        // answer arrives.
        std::vector<std::function<void(const std::string&)>> asked;
        auto previous = CBKUser::SetShortInfoFetch(
            [&](const std::string&, std::function<void(const std::string&)> done) { asked.push_back(done); });
        ManualEventLoop loop;
        auto browser = std::make_unique<TWBrowser>(nullptr, nullptr);
        COtherNicknames::Start(*browser, {W("Сова"), W("Мрак")}, loop);
        loop.Advance(500);
        QCOMPARE(asked.size(), size_t(1));
        // The page goes while the first answer is on its way: nothing more is asked.
        browser.reset();
        // The browser is destroyed before the answer arrives. The late answer must neither touch
        // the page nor lead to the next nick being asked, even after 5000 ms.
        asked[0](W("login=Сова\r\n"));
        loop.Advance(5000);
        QCOMPARE(asked.size(), size_t(1));
        CBKUser::SetShortInfoFetch(std::move(previous));
    }
};

QV_TEST_CLASS(COtherNicknamesTest)
#include "COtherNicknamesTest.moc"
