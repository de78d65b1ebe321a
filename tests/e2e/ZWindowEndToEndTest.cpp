// The Z-window layout end to end: the real client with zwEnabled 1 against the demo site. The
// game runs in the main window's own browser; a character information page that the online list
// opens in a new window lands as a tab of the Z-window (with the page calls answered there), and
// so does an address the client opens in a new window.

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/Deployment.h"
#include "core/TMyRegistry.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/tabs/CTabBar.h"
#include "mainwindow/zwindow/TZW.h"

using namespace qv;

#include "e2e/E2eSupport.h"
#include "common/TestRegistry.h"

using namespace qv::e2e;

namespace {
const QString kLogin = QStringLiteral("Окно");
}

class ZWindowEndToEndTest : public QObject {
    Q_OBJECT

    ClientFixture client_;

    TMainFrm* Main() const { return client_.Main(); }
    QWebEnginePage* MainPage() const { return client_.MainPage(); }

private slots:
    void initTestCase() {
        QVERIFY2(client_.Start(OneAccountUsersFile(
                     kLogin, QStringLiteral("<settings><main close=\"1\" open=\"0\" windowX=\"10\" windowY=\"10\""
                                            " windowWidth=\"1000\" windowHeight=\"700\" directEnter=\"1\" TabActivate=\"1\"/>"
                                            "<zw enabled=\"1\" new=\"1\" top=\"1\" alpha=\"100\" close=\"0\"/></settings>"))),
                 client_.Problem());
        QVERIFY(Main()->Tabs() == nullptr);
        QVERIFY(Main()->ZWindow() != nullptr);
        QVERIFY2(client_.LogIn(), client_.Problem());
    }

    void aWindowThePageOpensLandsAsAZWindowTab() {
        TZW& z = *Main()->ZWindow();
        CTabBar& tabs = *z.Tabs();
        const int before = tabs.Count();
        QString clicked;
        QVERIFY(QTest::qWaitFor([&] {
            clicked = Eval(MainPage(), QStringLiteral(
                "(function(){for(var i=0;i<top.frames.length;i++){try{var a=top.frames[i].document.querySelector("
                "'a[href*=\"inf.pl\"]');if(a){a.click();return a.href;}}catch(e){}}return '';})()")).toString();
            return !clicked.isEmpty();
        }, kPageWait));
        QVERIFY2(QTest::qWaitFor([&] { return tabs.Count() == before + 1; }, kPageWait), qPrintable(clicked));
        QVERIFY(z.isVisible());
        const int tab = before;
        QCOMPARE(tabs.Active(), tab);
        TWBrowser* browser = tabs.Browser(tab);
        QVERIFY2(QTest::qWaitFor([&] { return tabs.IsInfoTab(tab); }, kPageWait), qPrintable(browser->LocationAddress()));
        // The page calls are answered in the Z-window's tabs too: no stray name at the foot.
        const QVariant written = Eval(browser->Page(), QStringLiteral(
            "(function(){var s=[].slice.call(document.scripts).filter(function(x){return x.text.indexOf('QVInfScript')>=0;})[0];"
            "if(!s)return 'no script';var n=s.nextSibling;return n&&n.nodeType==3?n.textContent:'';})()"));
        QCOMPARE(written.toString().trimmed(), QString());
        // The game stays in the main window.
        QVERIFY(Main()->MainBrowser()->LocationAddress().contains(QStringLiteral("http")));
        QCOMPARE(Main()->ActiveBrowser(), Main()->MainBrowser());
        z.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/e2e_zwindow_info_tab.png"));
    }

    void theClientsNewWindowGoesThereToo() {
        TZW& z = *Main()->ZWindow();
        z.hide();
        const int before = z.Tabs()->Count();
        const QString address = QStringLiteral("http://") + QString::fromStdString(Hosts().siteHost);
        TWBrowser* opened = Main()->OpenInNewWindow(address);
        QVERIFY(z.isVisible());
        QCOMPARE(z.Tabs()->Count(), before + 1);
        QCOMPARE(opened, z.Tabs()->ActiveBrowser());
        QVERIFY(WaitLoaded(*opened));
        // Closing all its tabs leaves the first one.
        z.CloseAllTabs();
        QCOMPARE(z.Tabs()->Count(), 1);
    }

    void cleanupTestCase() { client_.Stop(); }
};

QV_TEST_CLASS(ZWindowEndToEndTest)

#include "ZWindowEndToEndTest.moc"
