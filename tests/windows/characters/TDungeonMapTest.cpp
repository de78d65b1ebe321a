// The dungeon map window: the dungeons and floors of the dungeon file in its tree, the floor
// drawn by the page through QVShowDMap, cell titles in Cyrillic as the file has them; the
// window following the game's dungeon page (only with showmap 1).
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "windows/WindowRegistry.h"
#include "windows/characters/CDungeonMapFollower.h"
#include "windows/characters/TDungeonMap.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"
#include "common/BrowserEval.h"

using namespace qv;

namespace {

using qv::test::Eval;

// Two dungeons for every test. Dungeon 0 has two floors. Its 3 by 2 floor holds four cells, and
// only x0y0 and x2y0 of them have captions. Its 1 by 1 floor has no cells at all. Dungeon 1 has
// one floor with a single captioned cell. Each test writes this to inf/dungeon.xml in a fresh
// folder before it builds the window.
const char* kDungeons =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><base>"
    "<d0 caption=\"Катакомбы\"><f0 caption=\"Этаж 1\" width=\"3\" height=\"2\">"
    "<x0y0 border=\"256\" caption=\"Вход\"/><x1y0 border=\"257\"/><x2y0 border=\"16\" caption=\"Зал «Эхо»\"/>"
    "<x2y1 border=\"4096\"/></f0><f1 caption=\"Этаж 2\" width=\"1\" height=\"1\"/></d0>"
    "<d1 caption=\"Замок\"><f0 caption=\"Подвал\" width=\"1\" height=\"1\"><x0y0 border=\"0\" caption=\"Тупик\"/></f0></d1>"
    "</base>";

}  // namespace

class TDungeonMapTest : public QObject {
    Q_OBJECT
private slots:
    // Resources are looked up in the built-in folder; this is set once, before any test builds a
    // window that loads pages from it.
    void initTestCase() { SetResourceFolder(QV_RESOURCES_DIR); }

    void floorsAndCyrillicTitles() {
        test::TempDir dir;
        test::WriteFile(dir / "inf/dungeon.xml", kDungeons);
        CResource resources(QV_RESOURCES_DIR);
        TMyRegistry settings(dir.path(), true);
        TQV data(settings, resources);  // the page's QVShowDMap reads it through the window's browser
        TDungeonMap w(settings, data);
        QTreeWidget* tree = w.Tree();
        // There is one top-level item per d-node, and its floors are its children. So child(1) of
        // Катакомбы is its f1, Этаж 2.
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Катакомбы"));
        QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("Этаж 2"));

        w.resize(640, 360);
        // A floor is chosen by dungeon and floor index. Here that is dungeon 0, floor 0, the 3 by
        // 2 floor with two captioned cells.
        w.ShowFloor(0, 0);
        w.show();
        QStringList titles;
        // The page draws the map asynchronously, so the test polls for every cell that has a
        // title. An empty list means nothing is drawn yet, and qWaitFor tries again for up to 15
        // s.
        QVERIFY(QTest::qWaitFor([&] {
            titles = Eval(w.Browser(), "Array.prototype.map.call(document.querySelectorAll('td[title]'), function (c) { return c.title; }).join('|')")
                         .toString()
                         .split('|', Qt::SkipEmptyParts);
            return !titles.isEmpty();
        }, 15000));
        // Only x0y0 and x2y0 carry captions, which gives two titles. "Зал «Эхо»" comes first
        // because columns run from C on the left to A on the right, which puts x2 ahead of x0 in
        // document order.
        QCOMPARE(titles, (QStringList{"Зал «Эхо»", "Вход"}));
        // Columns run from C on the left to A on the right; the places are listed by cell.
        const QString text = Eval(w.Browser(), "document.body.innerText").toString();
        // Cell names are traced from the expected text: x0y0 becomes A1 and x2y0 becomes C1. So x
        // counts letters from A, and y 0 is row 1.
        QVERIFY2(text.contains(QStringLiteral("A1 Вход")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("C1 Зал «Эхо»")));
        // A short pause lets rendering settle before the screenshot.
        QTest::qWait(300);
        test::SaveScreenshot(w, QStringLiteral("dungeon_map"));

        // A floor without cells and a floor that does not exist.
        tree->setCurrentItem(tree->topLevelItem(0)->child(1));
        // The click is what the window acts on. Floor() must then report index 1, the empty 1 by 1
        // floor.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)->child(1)).center());
        QCOMPARE(w.Floor(), 1);
        // Dungeon 0 has no floor 7. The page is expected to say there is no map.
        w.ShowFloor(0, 7);
        QVERIFY(QTest::qWaitFor([&] { return Eval(w.Browser(), "document.body.innerText").toString().contains(QStringLiteral("карты нет")); }, 15000));
    }

    void followingTheGameShowsTheFloorOnce() {
        test::TempDir dir;
        test::WriteFile(dir / "inf/dungeon.xml", kDungeons);
        CResource resources(QV_RESOURCES_DIR);
        TMyRegistry settings(dir.path(), true);
        TQV data(settings, resources);
        TDungeonMap w(settings, data);
        // The spy counts loadStarted on the window's page. This shows when Follow reloads the map
        // and when it keeps the page already loaded.
        QSignalSpy loads(w.Browser().Page(), &QWebEnginePage::loadStarted);
        // Following dungeon 1, floor 0 must make the hidden window visible and select that floor's
        // tree item, Подвал.
        w.Follow(1, 0);
        QVERIFY(w.isVisible());
        QCOMPARE(w.Dungeon(), 1);
        QCOMPARE(w.Floor(), 0);
        QCOMPARE(w.Tree()->currentItem()->text(0), QStringLiteral("Подвал"));
        // (Whether the focus stays with the game cannot be seen here: the offscreen platform
        // activates every window that shows.)
        QVERIFY(QTest::qWaitFor([&] { return loads.count() == 1; }, 15000));
        // Another step on the same floor loads nothing; a new floor loads it.
        w.Follow(1, 0);
        // The wait gives a reload time to start. The count must still be 1 because the floor did
        // not change.
        QTest::qWait(200);
        QCOMPARE(loads.count(), 1);
        // A different dungeon and floor change the tree selection at once and start a second load.
        w.Follow(0, 1);
        QCOMPARE(w.Tree()->currentItem()->text(0), QStringLiteral("Этаж 2"));
        QVERIFY(QTest::qWaitFor([&] { return loads.count() == 2; }, 15000));
    }

    void gameDungeonPageReachesTheMapOnlyWithShowmap() {
        test::TempDir dir;
        test::WriteFile(dir / "inf/dungeon.xml", kDungeons);
        CResource resources(QV_RESOURCES_DIR);
        TMyRegistry settings(dir.path(), true);
        TQV data(settings, resources);
        // This collects the arguments of every open request made for TDungeonMap.
        std::vector<WindowArgs> opened;
        // TDungeonMap is registered as a plain widget whose open handler only stores its arguments
        // and returns true. The test therefore sees what PageComplete asks for without a real map.
        // Windows().Clear() at the end drops this registration.
        Windows().Register("TDungeonMap", [] { return new QWidget; }, [&](QWidget&, WindowArgs& a) {
            opened.push_back(a);
            return true;
        });
        const QString corridor = QStringLiteral("<html><body>Коридор</body></html>");
        // The dungeon page gives its dungeon and floor in script variables. Катакомбы must come
        // out as dungeon 0, and page floor 2 as floor index 1.
        const QString place = QStringLiteral("<html><body><script>var dungeonName = 'Катакомбы', dungeonFloor = 2;</script>"
                                             "<h3>Подземелье: Катакомбы, этаж 2</h3></body></html>");
        // The game's frameset: the dungeon page in its main frame.
        QString framed = place;
        // Double quotes are escaped so the whole page fits inside the srcdoc attribute of the main
        // iframe.
        framed.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
        framed = QStringLiteral("<html><body><iframe name=\"menu\" srcdoc=\"Меню\"></iframe>"
                                "<iframe name=\"main\" srcdoc=\"%1\"></iframe></body></html>").arg(framed);
        // Each case holds the showmap value, the page address, the HTML to load, the reporting
        // frame's name (empty for the top frame) and whether a map open is expected. Only showmap
        // 1 with the dungeon page, in the top frame or the main frame, opens it.
        struct Case {
            int showmap;
            const char* address;
            const QString* page;
            const char* frameName;
            bool opens;
        } cases[] = {
            {1, "http://capitalcity.arenagame.com/dungeon.pl", &place, "", true},
            {1, "http://capitalcity.arenagame.com/dungeon.pl", &framed, "main", true},
            {0, "http://capitalcity.arenagame.com/dungeon.pl", &place, "", false},
            {1, "http://capitalcity.arenagame.com/main.pl", &place, "", false},
            {1, "http://capitalcity.arenagame.com/dungeon.pl?go=n", &corridor, "", false},
            {1, "http://capitalcity.arenagame.com/dungeon.pl", &framed, "menu", false},
        };
        // One browser serves every case; each setHtml replaces the previous page.
        TWBrowser browser(nullptr, nullptr);
        for (const Case& c : cases) {
            opened.clear();
            // showmap is set before PageComplete runs, because PageComplete is given the settings.
            settings.showmap = c.showmap;
            // A fresh spy for each case makes wait() count only this case's load.
            QSignalSpy loaded(browser.Page(), &QWebEnginePage::loadFinished);
            browser.Page()->setHtml(*c.page, QUrl(QString::fromLatin1(c.address)));
            QVERIFY(loaded.wait(15000));
            // The report describes the loaded frame: the case's address and frame name, and it is
            // top-level only when the name is empty.
            FrameReport frame;
            frame.href = QString::fromLatin1(c.address);
            frame.name = QString::fromLatin1(c.frameName);
            frame.isTop = frame.name.isEmpty();
            CDungeonMapFollower::PageComplete(browser, frame, settings, data);
            if (c.opens) {
                // This waits up to 10 s for an open request. On failure the message names the
                // address and frame of the case.
                QVERIFY2(QTest::qWaitFor([&] { return !opened.empty(); }, 10000), qPrintable(frame.href + " " + frame.name));
                // WindowArgs values are strings. Dungeon "0" and floor "1" follow from Катакомбы
                // being the first d-node and page floor 2 becoming index 1. The "follow" key only
                // has to be present.
                QCOMPARE(opened[0].at("dungeon"), std::string("0"));
                QCOMPARE(opened[0].at("floor"), std::string("1"));
                QVERIFY(opened[0].count("follow"));
            } else {
                // Half a second for any request that must not come.
                QTest::qWait(500);
                QVERIFY2(opened.empty(), qPrintable(frame.href + " " + frame.name));
            }
        }
        // Removing the recording registration keeps later tests from getting the plain widget.
        Windows().Clear();
    }
};

QV_TEST_CLASS(TDungeonMapTest)
#include "TDungeonMapTest.moc"
