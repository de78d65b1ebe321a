// A new player's first evening, end to end: the real client with its default layout on a
// 1366 × 768 screen against the demo site. After the login the quick-use menus hold what the
// game's first page lists, the game's chat line and buttons fit the frame, the client's own
// chat lines are Cyrillic, what the player sends reaches the sent-messages buffer, the recovery
// timer starts from the character's hit points and a notice stays inside the work area.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/TMyRegistry.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/panels/TreminderFrm.h"
#include "windows/WindowRegistry.h"
#include "windows/battles/TrecoveryFrm.h"
#include "windows/chat/TBufFrm.h"

using namespace qv;

#include "e2e/E2eSupport.h"
#include "common/TestRegistry.h"

using namespace qv::e2e;

namespace {

const QString kLogin = QStringLiteral("Вечер");

// The offscreen screen is 1366 × 768, the size of many players' laptops; set before the
// application exists.
const bool kScreen = [] {
    const QByteArray config = QByteArray(QV_BINARY_DIR) + "/e2e-screen-1366.json";
    QFile f(QString::fromUtf8(config));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("{\"screens\":[{\"name\":\"laptop\",\"x\":0,\"y\":0,\"width\":1366,\"height\":768,"
                "\"logicalDpiX\":96,\"logicalDpiY\":96}]}");
    f.close();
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
        QVERIFY(QTest::qWaitFor([&] { return MyRegistry()->hpMax == 360; }, 10000));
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

    void cleanupTestCase() { client_.Stop(); }
};

QV_TEST_CLASS(FirstEveningEndToEndTest)

#include "FirstEveningEndToEndTest.moc"
