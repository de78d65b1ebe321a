// The Z-window layout: the frame with a browser of its own and the Z-window beside it, which
// takes the windows the client opens; the Z-window's transparency, new-window toggle, character
// box, status texts and close rule; and what the frame applies when the settings dialog closes.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/CLocalizer.h"
#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/panels/TMyTrayIcon.h"
#include "mainwindow/panels/TPanelEx.h"
#include "mainwindow/tabs/CBrowserToolBar.h"
#include "mainwindow/tabs/CHistoryBox.h"
#include "mainwindow/tabs/CTabBar.h"
#include "mainwindow/zwindow/TZW.h"
#include "model/CNickList.h"
#include "windows/WindowRegistry.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"
#include "mainwindow/TestFrame.h"

namespace qv {

// Every test slot builds its own Frame, so settings changes and opened tabs do not carry over;
// only the language file loaded in initTestCase is shared.
class ZWindowTest : public QObject {
    Q_OBJECT

    struct Frame : test::TestFrame {
        // zwEnabled and zwTop = 1 are set before the caller's prepare runs, so a test can override
        // zwTop, as losingTheFocusHidesUnlessOnTop does.
        explicit Frame(const std::function<void(TMyRegistry&)>& prepare = {}, bool zwEnabled = true)
            : TestFrame([&](TMyRegistry& s) {
                  s.zwEnabled = zwEnabled;
                  s.zwTop = 1;
                  if (prepare) prepare(s);
              }) {}
        TZW& Z() { return *frame->ZWindow(); }
        // Actions are looked up by object name in the frame's main action list; the result is used
        // unchecked by the tests.
        QAction* Action(const char* name) { return frame->MainActions()->Action(QString::fromLatin1(name)); }
    };

    // Counts the navigations a browser starts to addresses containing part.
    static std::shared_ptr<int> CountNavigations(TWBrowser& browser, const QString& part) {
        // The count sits in a shared_ptr so that both the test and the hook can read it, since the
        // hook stays in the browser after this call returns.
        auto count = std::make_shared<int>(0);
        // The hook already installed is kept and called after counting, so the browser's own
        // navigation handling still runs and several counters can be chained.
        auto previous = browser.OnBeforeNavigate;
        browser.OnBeforeNavigate = [count, part, previous](BeforeNavigateArgs& args) {
            if (args.url.toString().contains(part)) ++*count;
            if (previous) previous(args);
        };
        return count;
    }

private slots:
    // The Russian language file is loaded once for the whole class, because the captions and tool
    // tips compared below are its texts.
    void initTestCase() { QVERIFY(Localizer().LoadFile(QV_RESOURCES_DIR "/language/QV_RUS.LNG")); }

    void theFrameHoldsOneBrowserAndTheZWindowTakesNewWindows() {
        Frame f;
        // In the Z-window layout the frame has no tab strip; its single browser is both the
        // central widget and the active one.
        QVERIFY(f.frame->Tabs() == nullptr);
        QVERIFY(f.frame->ZWindow() != nullptr);
        QCOMPARE(f.frame->ActiveBrowser(), f.frame->MainBrowser());
        QCOMPARE(f.frame->centralWidget(), static_cast<QWidget*>(f.frame->MainBrowser()));
        // The Z-window's action shows; the frame's close-tab actions do not.
        QVERIFY(f.Action("zWindow")->isVisible());
        for (const char* name : {"Action3", "Action4", "Action6"}) QVERIFY2(!f.Action(name)->isVisible(), name);

        TZW& z = f.Z();
        QCOMPARE(z.windowTitle(), QStringLiteral("Z-окно"));
        QCOMPARE(z.Tabs()->Count(), 1);
        QCOMPARE(z.Tabs()->Caption(0), QStringLiteral("Главное"));
        // The Z-window starts hidden, holding only its main tab.
        QVERIFY(!z.isVisible());
        // A page's new window: the Z-window shows and hands out a new tab's browser.
        TWBrowser* taken = f.frame->MainBrowser()->OnNewWindow();
        // Asking the main browser for a new window both shows the Z-window and adds the tab whose
        // browser is returned.
        QVERIFY(z.isVisible());
        QCOMPARE(z.Tabs()->Count(), 2);
        QCOMPARE(taken, z.Tabs()->Browser(1));
        QCOMPARE(z.Tabs()->Active(), 0);  // TabActivate 0: it opens behind
        // The client's open-in-new-window goes there too.
        z.hide();
        TWBrowser* opened = f.frame->OpenInNewWindow(QStringLiteral("about:blank#news"));
        QVERIFY(z.isVisible());
        QCOMPARE(z.Tabs()->Count(), 3);
        QCOMPARE(opened, z.Tabs()->Browser(2));
        // With TabActivate 1 a new tab comes to the front.
        f.settings->TabActivate = 1;
        TWBrowser* front = f.frame->MainBrowser()->OnNewWindow();
        QCOMPARE(front, z.Tabs()->Browser(3));
        QCOMPARE(z.Tabs()->Active(), 3);
        // The main window's address and character boxes open there as well.
        z.hide();
        CHistoryBox* address = f.frame->BrowserToolBar()->AddressBox();
        address->setEditText(QStringLiteral("about:blank#typed"));
        QTest::keyClick(address, Qt::Key_Return);
        QVERIFY(z.isVisible());
        // Three tabs become four with the front tab, then five with the typed address; the
        // character box below makes six.
        QCOMPARE(z.Tabs()->Count(), 5);
        CHistoryBox* character = f.frame->BrowserToolBar()->CharacterBox();
        character->setEditText(QStringLiteral("Ветерок"));
        QTest::keyClick(character, Qt::Key_Return);
        QCOMPARE(z.Tabs()->Count(), 6);
        // The menu's "Z-окно" opens it through the registry.
        z.hide();
        // The Z-window was hidden just before, so becoming visible proves the menu action reopens
        // it.
        f.Action("zWindow")->trigger();
        QVERIFY(z.isVisible());
    }

    // F1 shows the one help tab of the Z-window again, whichever way its links open.
    void helpKeyShowsTheOpenHelpTab() {
        // Both zwNew values are tried, so F1 must find the help tab whether links open in a new
        // tab or in the same one.
        for (int zwNew : {1, 0}) {
            Frame f([zwNew](TMyRegistry& s) { s.zwNew = zwNew; });
            TZW& z = f.Z();
            f.Action("help")->trigger();
            QVERIFY(z.isVisible());
            const int tabs = z.Tabs()->Count();
            const int help = z.Tabs()->Active();
            // The help tab is whichever tab is active after the first F1; it must not be the main
            // tab 0.
            QVERIFY2(help > 0, qPrintable(QString::number(zwNew)));
            // Moving back to tab 0 and hiding the window lets the second F1 show that the existing
            // help tab is reactivated rather than a new one opened.
            z.Tabs()->Activate(0);
            z.hide();
            f.Action("help")->trigger();
            QVERIFY(z.isVisible());
            QCOMPARE(z.Tabs()->Count(), tabs);
            QCOMPARE(z.Tabs()->Active(), help);
        }
    }

    void openAddressFollowsZwNewAndTheToggleShowsIt() {
        Frame f([](TMyRegistry& s) { s.zwNew = 1; });
        TZW& z = f.Z();
        QAction* toggle = z.NewWindowAction();
        // With zwNew 1 the toggle starts checked, and OpenAddress adds a tab.
        QVERIFY(toggle->isChecked());
        QCOMPARE(toggle->toolTip(), QStringLiteral("Ссылки открываются в новом окне"));
        z.OpenAddress(QStringLiteral("about:blank#one"));
        QCOMPARE(z.Tabs()->Count(), 2);

        toggle->trigger();
        // Triggering the toggle writes straight through to the setting, flipping 1 to 0.
        QCOMPARE(f.settings->zwNew, 0);
        QVERIFY(!toggle->isChecked());
        QCOMPARE(toggle->toolTip(), QStringLiteral("Ссылки открываются в этом окне"));
        // The counter goes on the active browser and matches only this address, so it sees the
        // single navigation made in the same tab.
        auto navigations = CountNavigations(*z.Tabs()->ActiveBrowser(), QStringLiteral("html,two"));
        z.OpenAddress(QStringLiteral("data:text/html,two"));
        QCOMPARE(z.Tabs()->Count(), 2);
        // QTRY_ polls, because the navigation starts asynchronously after OpenAddress returns.
        QTRY_COMPARE(*navigations, 1);
        // The address box shows where the active tab went.
        QTRY_COMPARE(z.AddressBox()->currentText(), QStringLiteral("data:text/html,two"));

        toggle->trigger();
        QCOMPARE(f.settings->zwNew, 1);
        QVERIFY(toggle->isChecked());
        // Go: the address box's text, nothing for an empty box.
        z.AddressBox()->setEditText(QString());
        // Go with an empty box must leave the count at two.
        z.Go();
        QCOMPARE(z.Tabs()->Count(), 2);
        z.AddressBox()->setEditText(QStringLiteral("about:blank#three"));
        z.Go();
        QCOMPARE(z.Tabs()->Count(), 3);
        // A game address shown with its letters readable goes as it was escaped.
        toggle->trigger();
        QCOMPARE(f.settings->zwNew, 0);
        // The .invalid name is reserved, so no real host is reached. The box shows decoded
        // letters, but Go must navigate to the escaped form, which the counter matches.
        const QString raw = QStringLiteral("http://zw.invalid/inf.pl?login=%CE%EA%ED%EE");
        z.AddressBox()->ShowText(raw);
        QCOMPARE(z.AddressBox()->currentText(), QStringLiteral("http://zw.invalid/inf.pl?login=Окно"));
        auto escaped = CountNavigations(*z.Tabs()->ActiveBrowser(), QStringLiteral("login=%CE%EA%ED%EE"));
        z.Go();
        QTRY_COMPARE(*escaped, 1);
    }

    void characterBoxEnterTwiceListsOnceAndOpensTwice() {
        Frame f([](TMyRegistry& s) { s.zwNew = 0; });
        TZW& z = f.Z();
        z.show();
        QVERIFY(QTest::qWaitForWindowExposed(&z));
        auto navigations = CountNavigations(*z.Tabs()->ActiveBrowser(), QStringLiteral("inf.pl?login="));
        QComboBox* box = z.CharacterBox();
        // The same name with stray spaces is entered twice, and with zwNew 0 each Enter must
        // navigate once in the current tab.
        for (int i = 1; i <= 2; ++i) {
            box->setEditText(QStringLiteral("  Тёмный Рыцарь "));
            QTest::keyClick(box, Qt::Key_Return);
            QTRY_COMPARE(*navigations, i);
        }
        // The pause gives any late duplicate navigation time to arrive before the exact count is
        // checked.
        QTest::qWait(300);
        QCOMPARE(*navigations, 2);  // one each
        QCOMPARE(box->count(), 1);
        QCOMPARE(box->itemText(0), QStringLiteral("Тёмный Рыцарь"));
        QCOMPARE(z.Tabs()->Count(), 1);
        // The name joins the saved fighters once.
        CNickList fighters(CNickList::Kind::Fighters);
        // Reading the qusers section back into a Fighters list shows the name was saved, and saved
        // only once.
        fighters.Load(TQV::Section(f.data->usersDocument, "qusers"));
        QCOMPARE(fighters.Count(), size_t{1});
        QCOMPARE(QString::fromStdString(fighters.Nicks()[0]), QStringLiteral("Тёмный Рыцарь"));
        // A blank entry opens nothing.
        box->setEditText(QStringLiteral("   "));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->count(), 1);
    }

    void statusTextsOfTheTabs() {
        Frame f;
        TZW& z = f.Z();
        TWBrowser* browser = z.Tabs()->Browser(0);
        const std::pair<QString, QString> cases[] = {
            {QString(), QStringLiteral("Quovant III")},
            {QStringLiteral("Done"), QStringLiteral("Готово")},
            {QStringLiteral("http://example.org/"), QStringLiteral("http://example.org/")},
        };
        for (const auto& [text, shown] : cases) {
            // The status is fed through the browser's own hook, so these cases repeat
            // ZWRulesTest's StatusText cases through the real window.
            browser->OnStatusTextChange(text);
            QCOMPARE(z.StatusText(), shown);
        }
    }

    void transparencyFromZwAlpha() {
        const std::pair<int, int> cases[] = {{50, 127}, {99, 252}, {100, 255}, {150, 255}};
        for (const auto& [percent, alpha] : cases) {
            // A fresh Frame is made for each case, so the alpha comes from the setting at
            // creation. The percent is copied into the capture because a structured binding cannot
            // be captured directly before C++20.
            Frame f([percent = percent](TMyRegistry& s) { s.zwAlpha = percent; });
            QCOMPARE(f.Z().AlphaValue(), alpha);
            // windowOpacity is a 0–1 value, so it is scaled back by 255 and rounded before being
            // compared with the alpha.
            QCOMPARE(qRound(f.Z().windowOpacity() * 255), alpha);
        }
    }

    void closingClosesTheTabsOnlyWithZwClose() {
        for (int zwClose : {0, 1}) {
            Frame f([zwClose](TMyRegistry& s) { s.zwClose = zwClose; });
            TZW& z = f.Z();
            z.show();
            QVERIFY(QTest::qWaitForWindowExposed(&z));
            z.OpenAddress(QStringLiteral("about:blank#a"));
            z.OpenAddress(QStringLiteral("about:blank#b"));
            // Three tabs: the main one plus the two just opened.
            QCOMPARE(z.Tabs()->Count(), 3);
            z.close();
            QVERIFY(!z.isVisible());
            // Only zwClose 1 closes the opened tabs when the window closes, leaving the main tab;
            // with 0 they stay for the next showing.
            QCOMPARE(z.Tabs()->Count(), zwClose == 1 ? 1 : 3);
            // The program goes on (in the tray, say) when the Z-window was its last window.
            QVERIFY(!z.testAttribute(Qt::WA_QuitOnClose));
        }
    }

    void menusAndTabMenuCloseTabs() {
        Frame f([](TMyRegistry& s) { s.TabActivate = 1; });
        TZW& z = f.Z();
        for (int i = 0; i < 3; ++i) z.OpenAddress(QStringLiteral("about:blank#%1").arg(i));
        QStringList captions;
        for (QAction* a : z.TabMenu()->actions())
            if (!a->isSeparator()) captions << a->text();
        // Separators are skipped, so only the three command captions are compared, in menu order.
        QCOMPARE(captions, (QStringList{QStringLiteral("Закрыть активное окно"),
                                        QStringLiteral("Закрыть окна с информацией о персонажах"),
                                        QStringLiteral("&Закрыть все")}));
        // With TabActivate 1 the last opened tab is the active one, so closing it takes four tabs
        // down to three.
        z.TabMenu()->actions().first()->trigger();
        QCOMPARE(z.Tabs()->Count(), 3);
        // The last command closes every tab but the main one.
        z.TabMenu()->actions().last()->trigger();
        QCOMPARE(z.Tabs()->Count(), 1);
        // The frame's own close commands reach the Z-window's tabs.
        z.OpenAddress(QStringLiteral("about:blank#x"));
        // The frame has no strip of its own here, and its close-all must empty the Z-window down
        // to its main tab.
        f.frame->CloseAllTabs();
        QCOMPARE(z.Tabs()->Count(), 1);
    }

    void sidePanelsAreCreatedOnFirstUse() {
        Frame f;
        TZW& z = f.Z();
        z.show();
        QVERIFY(QTest::qWaitForWindowExposed(&z));
        // Neither panel exists until asked for, and showing the forums panel creates that one
        // alone.
        QVERIFY(z.LinksPanel() == nullptr && z.ForumsPanel() == nullptr);
        z.ShowForumsPanel();
        QVERIFY(z.ForumsPanel() != nullptr && z.ForumsPanel()->isVisible());
        QVERIFY(z.LinksPanel() == nullptr);
        const int before = z.Tabs()->Count();
        // Opening a link from the forums panel hides the panel and adds exactly one Z-window tab.
        z.ForumsPanel()->OnOpen(QStringLiteral("about:blank#forum"));
        QVERIFY(!z.ForumsPanel()->isVisible());
        QCOMPARE(z.Tabs()->Count(), before + 1);
    }

    void losingTheFocusHidesUnlessOnTop() {
        for (int top : {1, 0}) {
            Frame f([top](TMyRegistry& s) { s.zwTop = top; });
            TZW& z = f.Z();
            // zwTop decides the stays-on-top flag; for the 0 case it overrides Frame's default of
            // 1.
            QCOMPARE(bool(z.windowFlags() & Qt::WindowStaysOnTopHint), top == 1);
            z.show();
            QVERIFY(QTest::qWaitForWindowExposed(&z));
            QApplication::setActiveWindow(&z);
            QTRY_VERIFY(z.isActiveWindow());
            f.frame->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
            QApplication::setActiveWindow(f.frame.get());
            // Once the frame takes the focus, the Z-window must stay visible only when it is kept
            // on top.
            QTRY_VERIFY(!z.isActiveWindow());
            QCOMPARE(z.isVisible(), top == 1);
        }
    }

    void optionsAndAccountsApplyAtOnce() {
        for (bool zwEnabled : {true, false}) {
            // zwAlpha starts at 100, so the later 60 is a visible change; the loop runs both with
            // and without the Z-window.
            Frame f([](TMyRegistry& s) { s.zwAlpha = 100; }, zwEnabled);
            // The start page is shown: its account list follows the accounts.
            QWebEnginePage* page = f.frame->MainBrowser()->Page();
            QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
            page->setHtml(QStringLiteral("<div id='qvApers'></div>"));
            // The wait makes sure the page with the qvApers element has loaded before the accounts
            // change.
            QVERIFY(loaded.wait(10000));
            // A new account is added directly to the users section; AccountsChanged later tells
            // the frame.
            TQV::Section(f.data->usersDocument, "users").append_child("user").append_attribute("login") = "Новичок";
            // Each option set through the table reaches what shows it; the accounts are told apart.
            f.settings->SetNumber("zw/alpha", 60);
            f.settings->Set("main/progName", "Блокнот");
            f.settings->SetNumber("engine/DisplayInlineImages", 0);
            f.settings->SetNumber("engine/Play_Background_Sounds", 1);
            f.frame->Frame().AccountsChanged();
            // The alpha is checked only when the Z-window exists.
            if (zwEnabled) QCOMPARE(f.Z().AlphaValue(), 153);
            QVERIFY(f.frame->windowTitle().startsWith(QStringLiteral("Блокнот")));
            QCOMPARE(f.frame->TrayIcon()->Hint(), QStringLiteral("Блокнот"));
            QVERIFY(!f.Action("htmImage")->isChecked());
            QVERIFY(f.Action("htmSound")->isChecked());
            // Answers may arrive after this loop's end (when the page goes): held apart.
            auto accounts = std::make_shared<QString>();
            // Through the comma operator, each poll sends the script and then tests the latest
            // answer, so the wait ends once an answer contains the new name.
            QTRY_VERIFY_WITH_TIMEOUT((page->runJavaScript(QStringLiteral("document.getElementById('qvApers').innerText"),
                                                          [accounts](const QVariant& v) { *accounts = v.toString(); }),
                                      accounts->contains(QStringLiteral("Новичок"))),
                                     10000);
        }
    }

    void screenshots() {
        Frame f([](TMyRegistry& s) { s.TabActivate = 1; });
        TZW& z = f.Z();
        z.resize(1000, 600);
        z.OpenAddress(QStringLiteral("about:blank#info"));
        z.Tabs()->SetCaption(1, QStringLiteral("Информация о персонаже"));
        z.CharacterBox()->setEditText(QStringLiteral("Тёмный Рыцарь"));
        z.Tabs()->Browser(0)->OnStatusTextChange(QStringLiteral("Done"));
        // Saved for looking at; nothing here is asserted.
        test::SaveScreenshot(z, QStringLiteral("zwindow"));
        f.frame->resize(1000, 600);
        test::SaveScreenshot(*f.frame, QStringLiteral("main_window_zwindow_layout"));
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::ZWindowTest)
#include "ZWindowTest.moc"
