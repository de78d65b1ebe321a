// A new player's first evening, end to end: the real client with its default layout on a
// 1366 × 768 screen against the demo site. After the login the quick-use menus hold what the
// game's first page lists, the game's chat line and buttons fit the frame, the client's own
// chat lines are Cyrillic, what the player sends reaches the sent-messages buffer, the recovery
// timer starts from the character's hit points and a notice stays inside the work area. Then
// the evening goes on: a walk with the navigator over the shipped map, a battle won and found
// in the diary and its charts, the recovery timer counting from the hit points the battle left,
// an elixir whose effect shows its time, temporary files cleared without logging out, and the
// game's cookies cleared, which does log out and says so.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "battles/CRecoveryTimer.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "core/net/CCookieStore.h"
#include "core/net/HttpSession.h"
#include "mainwindow/actions/ActionIds.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/panels/TreminderFrm.h"
#include "windows/WindowRegistry.h"
#include "windows/battles/TBattleChartsFrm.h"
#include "windows/battles/TbattleForm.h"
#include "windows/battles/TrecoveryFrm.h"
#include "windows/chat/TBufFrm.h"
#include "windows/game/TnavFrm.h"

using namespace qv;

#include "e2e/E2eSupport.h"
#include "common/TestRegistry.h"
#include "windows/common/WindowTestUtil.h"

using namespace qv::e2e;

namespace {

const QString kLogin = QStringLiteral("Вечер");

// The offscreen screen is 1366 × 768, the size of many players' laptops; set before the
// application exists. Every process of this program writes the file as it starts, and ctest
// runs several at once: it is replaced whole, so that none reads it half written.
const bool kScreen = [] {
    const QByteArray config = QByteArray(QV_BINARY_DIR) + "/e2e-screen-1366.json";
    QSaveFile f(QString::fromUtf8(config));
    if (f.open(QIODevice::WriteOnly)) {
        f.write("{\"screens\":[{\"name\":\"laptop\",\"x\":0,\"y\":0,\"width\":1366,\"height\":768,"
                "\"logicalDpiX\":96,\"logicalDpiY\":96}]}");
        f.commit();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    return true;
}();

}  // namespace

class FirstEveningEndToEndTest : public QObject {
    Q_OBJECT

    ClientFixture client_{"e2e-evening"};

    TMainFrm* Main() const { return client_.Main(); }
    QWebEnginePage* MainPage() const { return client_.MainPage(); }
    QStringList MenuTexts(const QString& caption) const {
        QStringList out;
        if (QMenu* m = Main()->MainActions()->Menus().Menu(caption))
            for (QAction* a : m->actions())
                if (a->isVisible() && !a->isSeparator()) out << a->text();
        return out;
    }
    QString FrameScript(const QString& frame, const QString& body) const {
        return QStringLiteral("(function(){try{var w=top.frames['%1'];var d=w.document;%2}catch(e){return 'error: '+e;}})()")
            .arg(frame, body);
    }

    // The text of the element with that id in the main frame (its whole text for an empty id).
    QString MainFrameText(const QString& id) const {
        return Eval(MainPage(), FrameScript(QStringLiteral("main"),
                                            id.isEmpty() ? QStringLiteral("return d.body?d.body.innerText:'';")
                                                         : QStringLiteral("var e=d.getElementById('%1');return e?e.innerText:'';").arg(id)))
            .toString();
    }

    // The login cookies ("battle") the engine holds, as its cookie store reports them to the client.
    static int GameLoginCookies() {
        int n = 0;
        if (HttpSession* session = HttpSession::Current())
            for (const HttpCookie& c : session->Cookies().All())
                if (c.name == "battle" && c.domain.find("arenagame") != std::string::npos) ++n;
        return n;
    }

    int hpAfterBattle_ = 0;

private slots:
    void initTestCase() {
        QVERIFY(kScreen);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
        // One account and nothing else: every layout setting is the default.
        QVERIFY2(client_.Start(OneAccountUsersFile(kLogin)), client_.Problem());
        QVERIFY2(client_.LogIn(), client_.Problem());
        QVERIFY(QTest::qWaitFor([&] {
            return Eval(MainPage(), FrameScript(QStringLiteral("main"), QStringLiteral("return d.readyState;"))).toString() ==
                   QStringLiteral("complete");
        }, kPageWait));
    }

    // The sets of the game's first page fill the menus at once, not after the inventory.
    void quickUseMenusHoldTheFirstPagesLists() {
        QVERIFY2(QTest::qWaitFor([&] { return MenuTexts(QStringLiteral("Комплекты")).contains(QStringLiteral("Боевой")); },
                                 kPageWait),
                 qPrintable(MenuTexts(QStringLiteral("Комплекты")).join('|')));
        QVERIFY(MenuTexts(QStringLiteral("Комплекты")).contains(QStringLiteral("Мирный")));
        QVERIFY(MenuTexts(QStringLiteral("Приёмы")).contains(QStringLiteral("Атака")));
        const QStringList magic = MenuTexts(QStringLiteral("Магия"));
        QVERIFY2(!magic.filter(QStringLiteral("Свиток исцеления")).isEmpty(), qPrintable(magic.join('|')));
        QVERIFY2(magic.filter(QStringLiteral("Эликсир")).isEmpty(), qPrintable(magic.join('|')));
    }

    // The default layout leaves the game frame its room at 1366 × 768.
    void defaultLayoutLeavesTheGameItsRoom() {
        QVERIFY(Main()->isVisible());
        QTest::qWait(500);
        Main()->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/e2e_default_layout_1366x768.png"));
        QVERIFY2(Main()->frameGeometry().right() < 1366 + 8, qPrintable(QString::number(Main()->frameGeometry().right())));
        // The chat line and its buttons stay on one row inside their frame.
        const QString bottom = Eval(MainPage(), FrameScript(QStringLiteral("bottom"), QStringLiteral(
            "var f=d.F1;var top0=f.text.getBoundingClientRect().top;var worst=0;"
            "for(var i=0;i<f.elements.length;i++){var e=f.elements[i];if(e.type=='hidden')continue;"
            "var r=e.getBoundingClientRect();worst=Math.max(worst,Math.abs(r.top-top0),r.bottom-w.innerHeight);}"
            "return worst+' '+w.innerWidth+'x'+w.innerHeight;"))).toString();
        QVERIFY2(bottom.section(' ', 0, 0).toDouble() <= 4, qPrintable(bottom));
        // The game's main page is not cut at the right.
        const QString main = Eval(MainPage(), FrameScript(QStringLiteral("main"), QStringLiteral(
            "return (d.documentElement.scrollWidth-w.innerWidth)+' '+w.innerWidth;"))).toString();
        QVERIFY2(main.section(' ', 0, 0).toInt() <= 0, qPrintable(main));
        // A folded item shows its durability line whole, not half of the next one; opened, its
        // row grows to hold the whole text.
        const QString fold = Eval(MainPage(), FrameScript(QStringLiteral("main"), QStringLiteral(
            "var b=d.getElementById('QV_Bag0');var font=parseFloat(w.getComputedStyle(b).fontSize);"
            "var shut=b.clientHeight,all=b.scrollHeight;w.QV_HSB();var open=b.clientHeight,row=b.parentNode.clientHeight;"
            "w.QV_HSB();return [shut,font,all,open,row,b.clientHeight].join(' ');"))).toString();
        const QStringList f = fold.split(' ');
        QVERIFY2(f.size() == 6, qPrintable(fold));
        const double shut = f[0].toDouble(), font = f[1].toDouble(), all = f[2].toDouble(), open = f[3].toDouble();
        QVERIFY2(shut >= font && shut <= 1.35 * font, qPrintable(fold));  // one whole line
        QVERIFY2(all > shut, qPrintable(fold));                           // the description is folded away
        QVERIFY2(open >= all, qPrintable(fold));                          // opened: all of it, in its own room
        QCOMPARE(f[5].toDouble(), shut);                                  // and folded again
    }

    // The client's own chat lines (the effect times of status-bar button 4) are Cyrillic.
    void clientsOwnChatLineIsCyrillic() {
        Eval(MainPage(), QStringLiteral("top.QV.Notify.Show();true"));
        QString chat;
        QVERIFY2(QTest::qWaitFor([&] {
            chat = Eval(MainPage(), FrameScript(QStringLiteral("chat"), QStringLiteral("return d.body.innerText;"))).toString();
            return chat.contains(QStringLiteral("Нет действующих эффектов."));
        }, 10000), qPrintable(chat.right(300)));
        QVERIFY(!chat.contains(QStringLiteral("РќРµС‚")));
    }

    // What the player sends from the chat line joins "Буфер отправленных сообщений".
    void sentMessageReachesTheBuffer() {
        const QString sent = Eval(MainPage(), FrameScript(QStringLiteral("bottom"), QStringLiteral(
            "d.F1.text.value='Всем привет!';d.F1.requestSubmit();return d.F1.text.value;"))).toString();
        QCOMPARE(sent, QString());  // the game took the line
        TBufFrm* buffer = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            buffer = qobject_cast<TBufFrm*>(Windows().Existing("TBufFrm"));
            return buffer && buffer->List()->count() > 0;
        }, 10000));
        QCOMPARE(buffer->List()->item(0)->text(), QStringLiteral("Всем привет!"));
        QVERIFY(!buffer->isVisible());  // kept quietly until the player opens it
    }

    // "Рассчёт восстановления" opens with the character's hit points.
    void recoveryTimerStartsFromTheCharacter() {
        QVERIFY(QTest::qWaitFor([&] { return client_.Session().hpMax == 360; }, 10000));
        Main()->MainActions()->Action(QStringLiteral("HPCalcul"))->trigger();
        auto* recovery = qobject_cast<TrecoveryFrm*>(Windows().Existing("TrecoveryFrm"));
        QVERIFY(recovery && recovery->isVisible());
        QCOMPARE(recovery->Edit(0)->text(), QStringLiteral("360"));
        QCOMPARE(recovery->Edit(1)->text(), QStringLiteral("360"));
        QCOMPARE(recovery->Value()->text(), QStringLiteral("360/360"));
        recovery->close();
    }

    // A notice (a private message) stays inside the screen's work area.
    void noticeStaysInsideTheWorkArea() {
        TreminderFrm notice;
        notice.ShowNotice("Приват от Совы: привет, как дела?");
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(area.contains(notice.geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(notice.x()).arg(notice.y())
                                                                  .arg(notice.width()).arg(notice.height())));
        notice.hide();
    }

    // The shipped map of the rooms: from the hall over the square to the bank, each step when
    // the page's movement bar has filled.
    void navigatorWalksTheShippedMap() {
        QVERIFY2(QTest::qWaitFor([&] { return client_.Session().locationText == Cp1251::FromUtf8("Зал воинов"); }, kPageWait),
                 client_.Session().locationText.c_str());
        Main()->MainActions()->Action(QString::fromLatin1(ActionId::kNavigator))->trigger();
        auto* navigator = Windows().As<TnavFrm>("TnavFrm");
        QVERIFY(navigator && navigator->isVisible());
        QTreeWidgetItem* bank =
            navigator->Tree()->findItems(QStringLiteral("Банк"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY2(bank, "the shipped map has no bank");
        navigator->Tree()->setCurrentItem(bank);
        QTest::mouseClick(navigator->StartButton(), Qt::LeftButton);
        QCOMPARE(navigator->Status()->text(), QStringLiteral("Осталось 1 переходов"));
        qv::test::SaveScreenshot(*navigator, QStringLiteral("e2e_evening_navigator"));
        QVERIFY2(QTest::qWaitFor([&] { return MainFrameText(QStringLiteral("room")) == QStringLiteral("Банк"); }, kPageWait),
                 qPrintable(MainFrameText(QStringLiteral("room"))));
        QVERIFY(QTest::qWaitFor([&] { return !navigator->Route().Active(); }, kPageWait));
        QCOMPARE(navigator->Status()->text(), QStringLiteral("Осталось 0 переходов"));
        navigator->hide();
    }

    // A battle won: the diary has it under today with "победа", the totals count one win, the
    // charts draw today and their summary says the same.
    void wonBattleIsInTheDiaryAndItsCharts() {
        QVERIFY(QTest::qWaitFor([&] { return client_.Session().hpShown == 360; }, kPageWait));
        Eval(MainPage(), QStringLiteral("top.frames['main'].location.href='/Battle.html';true"));
        QVERIFY2(QTest::qWaitFor([&] { return client_.Session().hpShown < 360; }, kPageWait),
                 qPrintable(QString::number(client_.Session().hpShown)));
        hpAfterBattle_ = static_cast<int>(client_.Session().hpShown);

        Main()->MainActions()->Action(QString::fromLatin1(ActionId::kBattleDiary))->trigger();
        auto* diary = Windows().As<TbattleForm>("TbattleForm");
        QVERIFY(diary && diary->isVisible());
        const QDate today = QDate::currentDate();
        QTreeWidgetItem* day = nullptr;
        for (QTreeWidgetItemIterator it(diary->Tree()); *it; ++it)
            if ((*it)->text(0) == QString::number(today.day()) && (*it)->parent() &&
                (*it)->parent()->parent() && (*it)->parent()->parent()->text(0) == QString::number(today.year()))
                day = *it;
        QVERIFY2(day, "no day of today in the diary");
        diary->Tree()->setCurrentItem(day);
        diary->SelectNode(day);
        QCOMPARE(diary->List()->topLevelItemCount(), 1);
        QTreeWidgetItem* row = diary->List()->topLevelItem(0);
        QVERIFY2(row->text(0).startsWith(today.toString(QStringLiteral("dd.MM.yyyy"))), qPrintable(row->text(0)));
        QCOMPARE(row->text(5), QStringLiteral("победа"));
        QCOMPARE(row->text(3), QString::number(360 - hpAfterBattle_));  // the hit points the battle took
        QVERIFY(row->text(4).toInt() > 0);                               // experience
        QCOMPARE(diary->Total(2)->text(), QStringLiteral("1"));          // wins
        QCOMPARE(diary->Total(3)->text(), QStringLiteral("0"));          // losses
        qv::test::SaveScreenshot(*diary, QStringLiteral("e2e_evening_diary"));

        TBattleChartsFrm* charts = diary->OpenCharts();
        QVERIFY(charts);
        charts->ShowAll();
        QCOMPARE(charts->Days().size(), size_t(1));
        QCOMPARE(charts->Days()[0].wins, 1);
        QCOMPARE(charts->Summary()->text(), QStringLiteral("Поединков: 1, побед: 1 (100 %)"));
        charts->ShowRecent();
        QCOMPARE(charts->Summary()->text(), QStringLiteral("Поединков: 1, побед: 1 (100 %)"));
        charts->resize(960, 680);
        qv::test::SaveScreenshot(*charts, QStringLiteral("e2e_evening_charts"));
        charts->close();
        diary->close();
    }

    // The recovery timer counts from what the battle left; taken again while it runs, it starts
    // over from the new values.
    void recoveryTimerCountsFromTheHitPointsLeft() {
        Main()->MainActions()->Action(QStringLiteral("HPCalcul"))->trigger();
        auto* recovery = qobject_cast<TrecoveryFrm*>(Windows().Existing("TrecoveryFrm"));
        QVERIFY(recovery && recovery->isVisible());
        QCOMPARE(recovery->Edit(1)->text(), QString::number(hpAfterBattle_));
        QTest::mouseClick(recovery->Button(), Qt::LeftButton);
        QVERIFY(recovery->Timer().Running());
        QCOMPARE(recovery->Value()->text(), QStringLiteral("%1/360").arg(hpAfterBattle_));
        // 1200 s from 0 to full at the game's speed: the part left is counted, not all of it.
        const int left = static_cast<int>(std::lround(1200.0 - 1200.0 * hpAfterBattle_ / 360.0));
        QCOMPARE(recovery->TimeLeft()->text(),
                 QStringLiteral("%1 м. %2 с.").arg(left / 60, 2, 10, QLatin1Char('0')).arg(left % 60, 2, 10, QLatin1Char('0')));
        qv::test::SaveScreenshot(*recovery, QStringLiteral("e2e_evening_recovery"));
        client_.Session().hpShown = 300;  // as a new report of the game would leave it
        recovery->TakeDataFromGame();
        QVERIFY(recovery->Timer().Running());
        QCOMPARE(recovery->Value()->text(), QStringLiteral("300/360"));
        QCOMPARE(recovery->TimeLeft()->text(), QStringLiteral("03 м. 20 с."));
        QTest::mouseClick(recovery->Button(), Qt::LeftButton);
        recovery->close();
    }

    // An elixir from the quick-use menu: its effect is listed with the time the inventory named.
    void elixirEffectShowsItsTime() {
        Eval(MainPage(), QStringLiteral("top.frames['main'].location.href='/main.pl?edit=3';true"));
        QAction* elixir = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            if (QMenu* m = Main()->MainActions()->Menus().Menu(QStringLiteral("Эликсиры")))
                for (QAction* a : m->actions())
                    if (a->text().startsWith(QStringLiteral("Эликсир силы"))) elixir = a;
            return elixir != nullptr;
        }, kPageWait));
        elixir->trigger();
        Eval(MainPage(), QStringLiteral("top.QV.Notify.Show();true"));
        QString chat;
        QVERIFY2(QTest::qWaitFor([&] {
            chat = Eval(MainPage(), FrameScript(QStringLiteral("chat"), QStringLiteral("return d.body.innerText;"))).toString();
            return chat.contains(QStringLiteral("Эликсир силы: ещё 30 мин."));
        }, 10000), qPrintable(chat.right(300)));
        Main()->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/e2e_evening_effects.png"));
        // The game said what it gave.
        QVERIFY(QTest::qWaitFor([&] { return MainFrameText(QStringLiteral("used")).contains(QStringLiteral("30 мин.")); },
                                kPageWait));
    }

    // "Удалить временные файлы интернета" counts what it removed and leaves the login alone.
    void clearingTemporaryFilesKeepsTheLogin() {
        // Two files the engine's cache folder holds, whatever the engine put beside them.
        const QString cache = client_.Home().filePath(QStringLiteral("engine/cache"));
        int before = 0;
        for (QDirIterator it(cache, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++before;
        QVERIFY(WriteFile(cache + QStringLiteral("/evening/a.bin"), "a") && WriteFile(cache + QStringLiteral("/b.bin"), "b"));
        Main()->MainActions()->Action(QString::fromLatin1(ActionId::kClearInternetCache))->trigger();
        const QString said = Main()->MainActions()->lastMessage;
        const auto counted = QRegularExpression(QStringLiteral("^Удалено (\\d+) файлов с кэша\\.$")).match(said);
        QVERIFY2(counted.hasMatch(), qPrintable(said));
        QVERIFY2(counted.captured(1).toInt() >= 2 && counted.captured(1).toInt() <= before + 2, qPrintable(said));
        QVERIFY(!QFile::exists(cache + QStringLiteral("/b.bin")) && !QFile::exists(cache + QStringLiteral("/evening/a.bin")));
        QTest::qWait(500);
        Eval(MainPage(), QStringLiteral("top.frames['main'].location.href='/main.pl';true"));
        // The game still knows the player: the page it draws for the login cookie.
        QVERIFY(QTest::qWaitFor([&] { return MainFrameText(QStringLiteral("")).contains(kLogin); }, kPageWait));
        QVERIFY(GameLoginCookies() > 0);
    }

    // "Очистить куки БК ..." removes the login cookie the game set for its whole domain: the
    // game no longer knows the player, and the client said so.
    void clearingTheGamesCookiesLogsOut() {
        Main()->MainActions()->Action(QStringLiteral("bkCookieClear"))->trigger();
        const QString said = Main()->MainActions()->lastMessage;
        QVERIFY2(said.startsWith(QStringLiteral("Куки игры удалены")), qPrintable(said));
        QVERIFY(QTest::qWaitFor([&] { return GameLoginCookies() == 0; }, kPageWait));
        // The game's frameset now sends the player to its login form.
        Eval(MainPage(), QStringLiteral("top.frames['main'].location.href='/buttons.pl?battle=0';true"));
        QVERIFY(QTest::qWaitFor([&] {
            return Eval(MainPage(), FrameScript(QStringLiteral("main"), QStringLiteral("return !!(d.forms.F1 && d.forms.F1.psw);")))
                .toBool();
        }, kPageWait));
    }

    void cleanupTestCase() { client_.Stop(); }
};

QV_TEST_CLASS(FirstEveningEndToEndTest)

#include "FirstEveningEndToEndTest.moc"
