// The frame end to end: the real client against the demo site. A character information tab
// opened from the online list shows no stray name and closes with its close button and with
// Ctrl+W; with close 0 and showtry 1 the close button hides the program into the tray, and the
// tray menu's exit ends it with the data saved.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/Cp1251.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/panels/TMyTrayIcon.h"
#include "mainwindow/tabs/CTabBar.h"

using namespace qv;

#include "e2e/E2eSupport.h"
#include "common/TestRegistry.h"

using namespace qv::e2e;

namespace {
const QString kLogin = QStringLiteral("Рамка");
}

class FrameEndToEndTest : public QObject {
    Q_OBJECT

    ClientFixture client_;
    bool closed_ = false;

    TMainFrm* Main() const { return client_.Main(); }
    QWebEnginePage* MainPage() const { return client_.MainPage(); }

    // Opens a character's information page from the online list; its tab index.
    int OpenInfoFromOnlineList() {
        CTabBar& bar = *Main()->Tabs();
        const int before = bar.Count();
        const QString clicked = Eval(MainPage(), QStringLiteral(
            "(function(){for(var i=0;i<top.frames.length;i++){try{var a=top.frames[i].document.querySelector("
            "'a[href*=\"inf.pl\"]');if(a){a.click();return a.href;}}catch(e){}}return '';})()")).toString();
        if (clicked.isEmpty()) return -1;
        if (!QTest::qWaitFor([&] { return bar.Count() == before + 1; }, kPageWait)) return -1;
        return before;
    }

private slots:
    void initTestCase() {
        QVERIFY2(client_.Start(OneAccountUsersFile(
                     kLogin, QStringLiteral("<settings><main close=\"0\" showtry=\"1\" open=\"0\" windowX=\"10\" windowY=\"10\""
                                            " windowWidth=\"1000\" windowHeight=\"700\" directEnter=\"1\" TabActivate=\"1\"/>"
                                            "</settings>"))),
                 client_.Problem());
        Main()->OnClosed = [this] { closed_ = true; };
        QVERIFY2(client_.LogIn(), client_.Problem());
    }

    void infoTabFromTheOnlineListShowsNoStrayName() {
        int tab = -1;
        QVERIFY(QTest::qWaitFor([&] { return (tab = OpenInfoFromOnlineList()) > 0; }, kPageWait));
        CTabBar& bar = *Main()->Tabs();
        TWBrowser* browser = bar.Browser(tab);
        QVERIFY(browser);
        QCOMPARE(bar.Active(), tab);  // TabActivate 1
        QVERIFY2(QTest::qWaitFor([&] { return bar.IsInfoTab(tab); }, kPageWait), qPrintable(browser->LocationAddress()));
        // What the page wrote in place of the rune information: nothing.
        const QVariant written = Eval(browser->Page(), QStringLiteral(
            "(function(){var s=[].slice.call(document.scripts).filter(function(x){return x.text.indexOf('QVInfScript')>=0;})[0];"
            "if(!s)return 'no script';var n=s.nextSibling;return n&&n.nodeType==3?n.textContent:'';})()"));
        // The page's own line breaks stay; no text (a name) is written.
        QCOMPARE(written.toString().trimmed(), QString());
        Main()->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/e2e_frame_info_tab.png"));
    }

    void infoTabClosesWithItsButtonAndWithCtrlW() {
        CTabBar& bar = *Main()->Tabs();
        const int count = bar.Count();
        // The close button of the active tab.
        const CTabLayout::Slot& t = bar.Layout().tabs[static_cast<size_t>(bar.Active())];
        QVERIFY(t.shown);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(t.left + t.width - 10, 10));
        QCOMPARE(bar.Count(), count - 1);
        int tab = -1;
        QVERIFY(QTest::qWaitFor([&] { return (tab = OpenInfoFromOnlineList()) > 0; }, kPageWait));
        QCOMPARE(bar.Active(), tab);
        Main()->activateWindow();
        QAction* close = Main()->MainActions()->Action(QStringLiteral("Action3"));
        QVERIFY(close);
        QCOMPARE(close->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
        QTest::keyClick(Main(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([&] { return bar.Count() == count - 1; }, 5000));
        QCOMPARE(bar.Active(), 0);
    }

    void closeHidesToTheTrayAndTheTrayMenuEnds() {
        // A desktop with a tray (the test's X server has none: there the window is minimised).
        TMyTrayIcon::OverrideAvailability(true);
        QVERIFY(!Main()->close());
        QVERIFY(!closed_);
        QVERIFY(QTest::qWaitFor([&] { return !Main()->isVisible(); }, 5000));
        QVERIFY(Main()->TrayIcon()->Visible());
        // "Выйти из БК и программы" in the tray menu.
        QAction* exit = nullptr;
        for (QAction* a : Main()->TrayIcon()->Menu()->actions())
            if (a->text() == QStringLiteral("Выйти из БК и программы")) exit = a;
        QVERIFY(exit);
        exit->trigger();
        QVERIFY(QTest::qWaitFor([&] { return closed_; }, 5000));
        client_.Shutdown();
        const QString users = QString::fromUtf8(
            Cp1251::ToUtf8(ReadFile(client_.Home().filePath(QStringLiteral("inf/users.xml"))).toStdString()).c_str());
        QVERIFY2(users.contains(QStringLiteral("<Rebar>")), qPrintable(users.left(800)));
        QVERIFY(users.contains(QStringLiteral("<ToolBar")));
        QVERIFY(users.contains(kLogin));
    }

    void cleanupTestCase() { client_.Stop(); }
};

QV_TEST_CLASS(FrameEndToEndTest)

#include "FrameEndToEndTest.moc"
