// Characters and battles end to end: the real client against the demo site. A tracked
// character raises a notice when he enters the game; the analyzer started from a character
// page finishes with a summary; the dungeon map names its places in Cyrillic; the game's
// dungeon page opens the map on its floor when showmap is 1 and leaves it closed when 0.

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CNoticePopup.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"
#include "windows/WindowRegistry.h"
#include "battles/CLogAnalyzer.h"
#include "model/CTrackedRefresh.h"
#include "windows/battles/TLogAnalyzerFrm.h"
#include "windows/characters/CUsersStack.h"
#include "windows/characters/TDungeonMap.h"
#include "windows/characters/TPersonFrm.h"

using namespace qv;

#include "e2e/E2eSupport.h"
#include "common/TestRegistry.h"

using namespace qv::e2e;

// The tests run in declaration order and share one client, started in initTestCase and stopped in
// cleanupTestCase. Later tests rely on what earlier ones leave behind: the dungeon map opened on
// floor 0 is still there when the dungeon page test begins.
class CharactersEndToEndTest : public QObject {
    Q_OBJECT

    ClientFixture client_;

    TMainFrm* Main() const { return client_.Main(); }

    // This is a substring match over every notice shown since start, so a notice from an earlier
    // step still counts. An empty list gives false.
    bool NoticeShown(const QString& part) const {
        for (const std::string& n : Main()->Notices().Shown())
            if (QString::fromStdString(n).contains(part)) return true;
        return false;
    }

    // The caption of a floor's first named cell, as the dungeon file has it.
    static QString FirstPlace(pugi::xml_node floor) {
        // Cells are taken in document order. A cell without a caption attribute yields an empty
        // value and is skipped, and an empty QString comes back when no cell is named, which the
        // callers reject.
        for (pugi::xml_node cell : floor.children())
            if (*cell.attribute("caption").value()) return QString::fromUtf8(cell.attribute("caption").value());
        return {};
    }
    // The titles of the map's named cells, joined by '|'.
    static QString CellTitles(TDungeonMap& map) {
        // The script collects the title of every td that has one. It returns an empty string while
        // the page holds no such cells, which the waiting loops read as "not ready yet".
        return Eval(map.Browser().Page(), QStringLiteral("Array.prototype.map.call(document.querySelectorAll('td[title]'),"
                                                         "function (c) { return c.title; }).join('|')"))
            .toString();
    }

private slots:
    // Start is given the whole users file as UTF-8 bytes. When it returns false, Problem() carries
    // the reason shown by QVERIFY2.
    void initTestCase() {
        // The restless "Странник" is tracked, with notices for entering and changing rooms.
        QVERIFY2(client_.Start(
                     QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base><users active=\"-1\" Encoded=\"False\"/>"
                                    "<persones><section title=\"Знакомые\"><pers Login=\"Странник\" SID=\"\" Room=\"\" "
                                    "Battle=\"\" Timer=\"1\" Sty0=\"0\" Sty1=\"1\" Sty2=\"1\" Sty3=\"1\" Sty4=\"0\"/>"
                                    "</section></persones></base>")
                         .toUtf8()),
                 client_.Problem());
    }

    void trackedCharacterEntersTheGame() {
        // Made at start: its refresh cycle has looked once (out of the game).
        auto* persons = qobject_cast<TPersonFrm*>(Windows().Existing("TPersonFrm"));
        QVERIFY2(persons, "the tracked characters window is not made at start");
        QCOMPARE(persons->Users().Count(), 1);
        // The status text confirms that the window's first refresh cycle has finished. Only after
        // that does an empty Room mean the character was seen out of the game rather than not yet
        // asked.
        QVERIFY2(QTest::qWaitFor([&] { return persons->Status().contains(QStringLiteral("обновлены")); }, kPageWait),
                 qPrintable(persons->Status()));
        QVERIFY(persons->Users().Item(0)->Room.empty());
        // Before the panel asks again, no entry notice may exist, so the one awaited below is
        // known to come from that request.
        QVERIFY(!NoticeShown(QStringLiteral("Вошёл в клуб")));

        // The side panel's page asks for him again: now he is in the game.
        CUsersStack* panel = persons->Panel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitFor([&] { return panel->PageReady(); }, kPageWait));
        // The panel's row must exist before the click, because refreshUser is handed that row's
        // button.
        QVERIFY(QTest::qWaitFor(
            [&] { return Eval(panel->Browser().Page(), QStringLiteral("document.querySelectorAll('tr.user').length")).toInt() == 1; },
            kPageWait));
        Eval(panel->Browser().Page(), QStringLiteral("refreshUser({stopPropagation: function () {}}, document.querySelector('tr.user button'))"));
        QVERIFY2(QTest::qWaitFor([&] { return NoticeShown(QStringLiteral("Вошёл в клуб")); }, kPageWait),
                 "no notice that the character entered the game");
        // The room name shows up in the panel only after the refreshed data has come back to the
        // page.
        QVERIFY(QTest::qWaitFor(
            [&] { return Eval(panel->Browser().Page(), QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("Зал воинов")); },
            kPageWait));
        // The window's next cycle sees him change rooms.
        persons->Refresh().RunCycle();
        // Running the cycle directly avoids waiting for the window's timer to see the room change.
        QVERIFY2(QTest::qWaitFor([&] { return NoticeShown(QStringLiteral("Перешёл в Торговая площадь")); }, kPageWait),
                 "no notice that the character changed rooms");
        persons->show();
        persons->SelectSection(-1);
        // The short wait lets the window paint before it is grabbed; the same pause comes before
        // each screenshot below.
        QTest::qWait(300);
        persons->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/e2e_tracked_characters.png"));
        persons->hide();
    }

    void analyzerFromACharacterPageFinishes() {
        TWBrowser* tab = Main()->OpenInNewWindow(QStringLiteral("http://capitalcity.arenagame.com/inf.pl?login=%D1%EE%E2%E0"));
        QVERIFY(tab);
        QVERIFY(QTest::qWaitFor(
            [&] { return Eval(tab->Page(), QStringLiteral("!!document.querySelector('input[value=\"Анализ поединков\"]')")).toBool(); },
            kPageWait));
        Eval(tab->Page(), QStringLiteral("document.querySelector('input[value=\"Анализ поединков\"]').click()"));
        // The click makes or shows the analyzer window asynchronously. The pointer is therefore
        // fetched again inside the wait until the window exists and is visible.
        auto* analyzer = qobject_cast<TLogAnalyzerFrm*>(Windows().Existing("TLogAnalyzerFrm"));
        QVERIFY(QTest::qWaitFor([&] {
            analyzer = qobject_cast<TLogAnalyzerFrm*>(Windows().Existing("TLogAnalyzerFrm"));
            return analyzer && analyzer->isVisible();
        }, kPageWait));
        QString text;
        // The wait accepts either the finished text or the not-found text, with a limit of 180000
        // ms, or three minutes. Ending on either lets the next check report the page text instead
        // of a bare timeout.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         text = Eval(analyzer->Browser().Page(), QStringLiteral("document.body.innerText")).toString();
                         return text.contains(QStringLiteral("Анализ завершён")) || text.contains(QStringLiteral("не обнаружен"));
                     },
                     180000),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Анализ завершён")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Поединков:")));
        // The analyzer's form F carries the login it was started for.
        QCOMPARE(Eval(analyzer->Browser().Page(), QStringLiteral("document.F.login.value")).toString(), QStringLiteral("Сова"));
        QVERIFY(analyzer->Analyzer().GetState() == CLogAnalyzer::State::Done);
        analyzer->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/e2e_log_analyzer.png"));
        analyzer->hide();
    }

    void dungeonMapNamesItsPlacesInCyrillic() {
        // The first named cell of the first floor, as the shipped dungeon file has it.
        const QString expected = FirstPlace(client_.Data().dungeonDocument.root.first_child().first_child());
        QVERIFY(!expected.isEmpty());
        WindowArgs args{{"dungeon", "0"}, {"floor", "0"}};
        QVERIFY(Windows().Open("TDungeonMap", args));
        auto* map = qobject_cast<TDungeonMap*>(Windows().Existing("TDungeonMap"));
        QVERIFY(map);
        QString titles;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         titles = CellTitles(*map);
                         return !titles.isEmpty();
                     },
                     kPageWait),
                 "the map has no named cells");
        QVERIFY2(titles.split('|').contains(expected), qPrintable(titles + " / " + expected));
        // A Cyrillic letter lost in conversion appears as '?', so no title may contain one.
        QVERIFY(!titles.contains(QLatin1Char('?')));
        QVERIFY(Eval(map->Browser().Page(), QStringLiteral("document.body.innerText")).toString().contains(expected));
        QTest::qWait(300);
        map->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/e2e_dungeon_map.png"));
    }

    void dungeonPageOfTheGameOpensTheMapOnItsFloor() {
        // The demo dungeon page stands on the second floor of the first dungeon.
        const QString expected = FirstPlace(client_.Data().dungeonDocument.root.first_child().first_child().next_sibling());
        QVERIFY(!expected.isEmpty());
        auto* map = qobject_cast<TDungeonMap*>(Windows().Existing("TDungeonMap"));
        // The map left visible by the previous test is hidden, so the visibility checks below
        // measure only what this page does.
        if (map) map->hide();
        const QString page = QStringLiteral("http://capitalcity.arenagame.com/dungeon.pl");
        TWBrowser& game = *Main()->MainBrowser();

        // Without showmap the page leaves the map alone.
        client_.Settings().showmap = 0;
        game.Navigate(page);
        QVERIFY(WaitLoaded(game));
        // dungeonFloor becoming a number shows that the page's script has run. The extra 1500 ms
        // gives the map time to appear if the page were going to open it.
        QVERIFY(QTest::qWaitFor([&] { return Eval(game.Page(), QStringLiteral("typeof dungeonFloor")).toString() == "number"; }, kPageWait));
        QTest::qWait(1500);
        map = qobject_cast<TDungeonMap*>(Windows().Existing("TDungeonMap"));
        QVERIFY(!map || !map->isVisible());

        // The setting is changed before the next load, so that page sees showmap 1.
        client_.Settings().showmap = 1;
        game.Navigate(page + QStringLiteral("?go=n"));
        QVERIFY2(QTest::qWaitFor([&] {
                     map = qobject_cast<TDungeonMap*>(Windows().Existing("TDungeonMap"));
                     return map && map->isVisible();
                 }, kPageWait),
                 "the dungeon page did not open the map");
        // Dungeon and floor are zero-based: 0 and 1 are the first dungeon's second floor.
        QCOMPARE(map->Dungeon(), 0);
        QCOMPARE(map->Floor(), 1);
        QString titles;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         titles = CellTitles(*map);
                         // The wait lasts until the expected caption appears, since the reused map
                         // may still show floor 0's titles for a while after it turns visible.
                         return titles.split('|').contains(expected);
                     },
                     kPageWait),
                 qPrintable(titles + " / " + expected));
        QVERIFY(!titles.contains(QLatin1Char('?')));
        QTest::qWait(300);
        map->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/e2e_dungeon_map_followed.png"));
        map->hide();
    }

    // Stops the client started in initTestCase.
    void cleanupTestCase() { client_.Stop(); }
};

QV_TEST_CLASS(CharactersEndToEndTest)
#include "CharactersEndToEndTest.moc"
