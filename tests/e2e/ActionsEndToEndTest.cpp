// The main window's commands end to end: the real program against the demo site. After login,
// the battle request and club function keys open their pages in the main frame, the elixirs
// page fills the "Эликсиры" menu and one of its items drinks through the page library, the
// battle applications and dungeon pages get the fighter drawing without script errors, and a
// crafted item name cannot break out of its script.

#include <QAction>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonArray>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/panels/TreminderFrm.h"
#include "model/CQuickUseLists.h"
#include "windows/WindowRegistry.h"
#include "windows/game/TnavFrm.h"

using namespace qv;

#include "e2e/E2eSupport.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

using namespace qv::e2e;

namespace {
const QString kLogin = QStringLiteral("Лучник");

// A script given to the page as a string and compiled there without running it.
QString ParseCheck(const QString& script) {
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact));
    return QStringLiteral("(function(){try{new Function(%1[0]);return 'ok';}catch(e){return String(e);}})()").arg(literal);
}
}  // namespace

class ActionsEndToEndTest : public QObject {
    Q_OBJECT

    ClientFixture client_{"e2e-actions"};

    TMainFrm* Main() const { return client_.Main(); }
    QWebEnginePage* MainPage() const { return client_.MainPage(); }
    QString MainFrameAddress() const {
        return Eval(MainPage(), QStringLiteral("(function(){try{return top.frames['main'].location.href;}catch(e){return '';}})()"))
            .toString();
    }
    bool WaitMainFrame(const QString& part) {
        return QTest::qWaitFor([&] { return MainFrameAddress().contains(part); }, kPageWait);
    }
    bool WaitMainFrameComplete() {
        return QTest::qWaitFor([&] {
            return Eval(MainPage(), QStringLiteral("(function(){try{return top.frames['main'].document.readyState;}catch(e){return '';}})()"))
                       .toString() == QStringLiteral("complete");
        }, kPageWait);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers) {
        Main()->activateWindow();
        QApplication::setActiveWindow(Main());
        QTest::keyClick(Main()->menuBar(), static_cast<Qt::Key>(key), modifiers);
    }

private slots:
    void initTestCase() {
        // The demo city's places as the navigator knows them (the site's exits and their values).
        WriteFile(client_.Home().filePath(QStringLiteral("inf/navigation.xml")),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base><item city=\"capitalcity\">"
                                 "<item name=\"Зал воинов\">"
                                 "<item name=\"Центральная площадь\" path=\"1.100\" back=\"2.100\">"
                                 "<item name=\"Магазин\" path=\"1.120\" back=\"2.120\"/><item name=\"Банк\" path=\"1.130\" back=\"2.130\"/>"
                                 "</item><item name=\"Бойцовский клуб\" path=\"1.200\" back=\"2.200\"/></item></item></base>")
                      .toUtf8());
        const QString sections = QStringLiteral(
            "<settings><main close=\"1\" open=\"0\" windowX=\"10\" windowY=\"10\" windowWidth=\"1000\""
            " windowHeight=\"700\" directEnter=\"1\"/></settings>"
            "<battleShablons><item caption=\"Вечерняя группа\" type=\"2\" startTime=\"1\" TimeOut=\"2\""
            " myTeamLevel=\"1\" myTeamCount=\"3\" TeamLevel=\"0\" TeamCount=\"4\" comment=\"До первой крови\""
            " Kulak=\"true\" Travma=\"false\" Death-Damage=\"false\" Invisible=\"false\" nLogin=\"0\"/>"
            "</battleShablons>");
        QVERIFY2(client_.Start(OneAccountUsersFile(kLogin, sections)), client_.Problem());
        QVERIFY(Main()->MainActions());
    }

    void loginFromTheMenu() {
        QAction* login = Main()->MainActions()->Action(QStringLiteral("LoginAction"));
        QVERIFY(login && login->isEnabled());
        // Wait for the start page, then log in the way the menu does.
        QString accounts;
        QVERIFY2(QTest::qWaitFor([&] {
            accounts = Eval(MainPage(), QStringLiteral("var e=document.getElementById('qvApers');e?e.innerHTML:''")).toString();
            return accounts.contains(QStringLiteral("MakeLogin(0)"));
        }, kPageWait), qPrintable(Main()->MainBrowser()->LocationAddress() + QStringLiteral(" ") +
                                  Eval(MainPage(), QStringLiteral("document.documentElement.outerHTML")).toString().left(600)));
        login->trigger();
        // The first game page: the frameset's main frame has completed in the client.
        QVERIFY(QTest::qWaitFor([&] { return client_.Session().mainFrameName == "main"; }, kPageWait));
        // The game says the character has entered once the whole frameset has loaded (its
        // window's load event, after every frame and picture); on the demo that follows the
        // main frame closely. From then on the battles and equipment menus show.
        const std::string expected = Cp1251::FromUtf8(kLogin.toUtf8().toStdString());
        auto shown = [&](const char* caption) {
            QMenu* m = Main()->MainActions()->Menus().Menu(QString::fromUtf8(caption));
            return m && m->menuAction()->isVisible();
        };
        QVERIFY2(QTest::qWaitFor([&] { return shown("Поединки") && shown("Комплекты"); }, 15000),
                 client_.Session().characterName == expected ? "the character entered, the menus stayed hidden"
                                                         : "the game did not say the character entered");
        QCOMPARE(client_.Session().characterName, expected);
        QCOMPARE(Eval(MainPage(), QStringLiteral("typeof top.QV.drinkElixir")).toString(), QStringLiteral("function"));
    }

    void battleTemplateItemPostsTheApplication() {
        // The template stored in the data file is an item of "Поединки".
        QMenu* battles = Main()->MainActions()->Menus().Menu(QStringLiteral("Поединки"));
        QAction* item = nullptr;
        for (QAction* a : battles->actions())
            if (a->text() == QStringLiteral("Вечерняя группа")) item = a;
        QVERIFY(item);
        QVERIFY(WaitMainFrameComplete());
        QVERIFY(QTest::qWaitFor([&] { return client_.Session().sd4.size() > 4; }, kPageWait));
        item->trigger();
        // The site shows the character's application from the posted form.
        QString application;
        QVERIFY2(QTest::qWaitFor([&] {
            application = Eval(MainPage(), QStringLiteral(
                "(function(){try{var t=top.frames['main'].document.getElementById('application');return t?t.innerText:'';}"
                "catch(e){return '';}})()")).toString();
            return !application.isEmpty();
        }, kPageWait), qPrintable(MainFrameAddress()));
        QVERIFY2(MainFrameAddress().endsWith(QStringLiteral("/zayavka.pl")), qPrintable(MainFrameAddress()));
        for (const QString& part : {kLogin, QStringLiteral("Групповой поединок"), QStringLiteral("бойцов: 3 против 4"),
                                    QStringLiteral("начало через 10 мин"), QStringLiteral("таймаут 3 мин."),
                                    QStringLiteral("кулачный"), QStringLiteral("До первой крови")})
            QVERIFY2(application.contains(part), qPrintable(part + QStringLiteral(" not in: ") + application));
    }

    void battleRequestKeyOpensThePageInTheMainFrame() {
        Key(Qt::Key_2, Qt::AltModifier);
        QVERIFY2(WaitMainFrame(QStringLiteral("/zayavka.pl?level=fiz&0.")), qPrintable(MainFrameAddress()));
    }

    void applicationAndDungeonPagesGetTheirScriptWithoutErrors() {
        // Kind 10 (battle applications) and kind 11 (dungeon): the page library's fragment is
        // wrapped in a script element; a syntax error there would leave qv_drwfl undefined.
        for (const QString& page : {QStringLiteral("/zayavka.pl?level=group"), QStringLiteral("/dungeon.pl")}) {
            Eval(MainPage(), QStringLiteral("top.QV.loadPage('%1');true").arg(page));
            QVERIFY2(WaitMainFrame(page), qPrintable(MainFrameAddress()));
            QVERIFY(WaitMainFrameComplete());
            QCOMPARE(Eval(MainPage(), QStringLiteral("typeof top.frames['main'].qv_drwfl")).toString(), QStringLiteral("function"));
            QCOMPARE(Eval(MainPage(), QStringLiteral("top.frames['main'].drwfl===top.frames['main'].qv_drwfl")).toBool(), true);
            // Every script element of the page compiles.
            const QString errors = Eval(MainPage(), QStringLiteral(
                "(function(){var d=top.frames['main'].document,s=d.getElementsByTagName('script'),bad=[];"
                "for(var i=0;i<s.length;i++){if(s[i].src)continue;try{new Function(s[i].text);}catch(e){bad.push(i+': '+e);}}"
                "return bad.join('; ');})()")).toString();
            QVERIFY2(errors.isEmpty(), qPrintable(page + QStringLiteral(": ") + errors));
            // The drawing adds the private link and escapes the name.
            const QString drawn = Eval(MainPage(), QStringLiteral("top.frames['main'].qv_drwfl('a\"<b>','1','0','')")).toString();
            QVERIFY2(drawn.contains(QStringLiteral("data-login=\"a&quot;&lt;b&gt;\"")), qPrintable(drawn));
        }
    }

    void clubFunctionKeyOpensTheElixirsAndFillsTheMenu() {
        Key(Qt::Key_3, Qt::ControlModifier);
        QVERIFY2(WaitMainFrame(QStringLiteral("/main.pl?edit=3&0.")), qPrintable(MainFrameAddress()));
        QMenu* elixirs = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            elixirs = Main()->MainActions()->Menus().Menu(QStringLiteral("Эликсиры"));
            return elixirs && elixirs->menuAction()->isVisible();
        }, kPageWait));
        QStringList items;
        for (QAction* a : elixirs->actions())
            if (!a->isSeparator()) items << a->text();
        QVERIFY2(items == (QStringList{QStringLiteral("Зелье здоровья (глотков 2)"), QStringLiteral("Эликсир силы  (глотков 15)")}),
                 qPrintable(items.join(QStringLiteral(" | "))));

        // The menu bar with the menu open.
        Main()->show();
        qv::test::SaveScreenshot(*Main(), QStringLiteral("e2e_actions_main"));
        elixirs->popup(Main()->mapToGlobal(QPoint(40, 40)));
        QTest::qWait(200);
        qv::test::SaveScreenshot(*elixirs, QStringLiteral("e2e_actions_elixirs_menu"));
        elixirs->hide();
    }

    void elixirItemDrinksThroughThePageLibrary() {
        QMenu* elixirs = Main()->MainActions()->Menus().Menu(QStringLiteral("Эликсиры"));
        QAction* strength = nullptr;
        for (QAction* a : elixirs->actions())
            if (a->text().startsWith(QStringLiteral("Эликсир силы"))) strength = a;
        QVERIFY(strength);
        strength->trigger();
        QVERIFY(QTest::qWaitFor([&] {
            return Eval(MainPage(), QStringLiteral("top.QV.lastCall")).toString() == QStringLiteral("drinkElixir:elixir_str");
        }, kPageWait));
        QVERIFY2(WaitMainFrame(QStringLiteral("/main.pl?use=elixir_str")), qPrintable(MainFrameAddress()));
    }

    void craftedItemNamesStillParse() {
        pugi::xml_document doc;
        pugi::xml_node user = doc.append_child("user");
        pugi::xml_node e = user.append_child("elixirs").append_child("item");
        e.append_attribute("img").set_value("x'\");alert(1);//");
        e.append_attribute("name").set_value("Зелье'</script><script>top.qvHacked=1</script>");
        const QString script = QString::fromUtf8(Cp1251::ToUtf8(CQuickUseLists::ElixirScript(user, 0)).c_str());
        QCOMPARE(Eval(MainPage(), ParseCheck(script)).toString(), QStringLiteral("ok"));
        // Run inside a script element of its own: it neither ends the element nor runs the name.
        Eval(MainPage(), QStringLiteral("top.qvHacked=0;top.qvSeen='';top.QV.drinkElixir=function(i,n){top.qvSeen=n;};"
                                        "var s=document.createElement('script');s.text=%1[0];document.body.appendChild(s);true")
                             .arg(QString::fromUtf8(QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact))));
        QCOMPARE(Eval(MainPage(), QStringLiteral("top.qvSeen")).toString(),
                 QStringLiteral("Зелье'</script><script>top.qvHacked=1</script>"));
        QCOMPARE(Eval(MainPage(), QStringLiteral("top.qvHacked")).toInt(), 0);
    }

    void navigatorWalksWhenThePageAllowsEachStep() {
        // The room the game shows the character in, from its online list.
        const std::string hall = Cp1251::FromUtf8("Зал воинов");
        QVERIFY(QTest::qWaitFor([&] { return client_.Session().locationText == hall; }, kPageWait));
        Main()->MainActions()->Action(QStringLiteral("navigator"))->trigger();
        auto* navigator = Windows().As<TnavFrm>("TnavFrm");
        QVERIFY(navigator && navigator->isVisible());
        QTreeWidgetItem* shop =
            navigator->Tree()->findItems(QStringLiteral("Магазин"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(shop);
        navigator->Tree()->setCurrentItem(shop);
        QTest::mouseClick(navigator->StartButton(), Qt::LeftButton);
        QCOMPARE(navigator->Status()->text(), QStringLiteral("Осталось 1 переходов"));
        qv::test::SaveScreenshot(*navigator, QStringLiteral("e2e_actions_navigator"));
        // Hall → square at once; the square's bar fills, the page lets the next step go: the shop.
        auto room = [&] {
            return Eval(MainPage(), QStringLiteral("(function(){try{var r=top.frames['main'].document.getElementById('room');"
                                                   "return r?r.innerText:'';}catch(e){return '';}})()")).toString();
        };
        QVERIFY2(QTest::qWaitFor([&] { return room() == QStringLiteral("Магазин"); }, kPageWait),
                 qPrintable(MainFrameAddress() + QStringLiteral(" ") + room()));
        QVERIFY2(MainFrameAddress().contains(QStringLiteral("/main.pl?rnd=0.")) &&
                     MainFrameAddress().endsWith(QStringLiteral("&path=1.120")),
                 qPrintable(MainFrameAddress()));
        // The shop's bar fills too: no step is left, the route is done and says so.
        QVERIFY(QTest::qWaitFor([&] { return !navigator->Route().Active(); }, kPageWait));
        QCOMPARE(navigator->Status()->text(), QStringLiteral("Осталось 0 переходов"));
        QCOMPARE(Main()->Notices().Text(), QStringLiteral("Маршрут пройден"));
        navigator->hide();
    }

    void cleanupTestCase() { client_.Stop(); }
};

QV_TEST_CLASS(ActionsEndToEndTest)

#include "ActionsEndToEndTest.moc"
