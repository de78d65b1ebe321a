// The main window as a player sees it: the tab strip (clicks, close buttons, lock, hints,
// painting, what assistive technology reads), the tool bars with their saved layout, the
// status bar's buttons, the tray and the close rules.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "chat/CChatHandler.h"
#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/TMainFrm.h"
#include "qt/CImageListIcons.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/panels/CStatusBar.h"
#include "mainwindow/panels/CStatusTile.h"
#include "mainwindow/panels/TMyTrayIcon.h"
#include "mainwindow/panels/TPanelEx.h"
#include "core/ManualEventLoop.h"
#include <QScopeGuard>
#include <QTreeWidget>
#include <QCursor>
#include "mainwindow/tabs/CBrowserToolBar.h"
#include "mainwindow/tabs/CHistoryBox.h"
#include "mainwindow/CLoginHandler.h"
#include "mainwindow/CNavigationHandler.h"
#include "mainwindow/tabs/CTabBar.h"
#include "model/GameSession.h"
#include "windows/WindowRegistry.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"
#include "mainwindow/TestFrame.h"

namespace qv {

// Each private slot runs as its own Qt Test function, in declaration order. Most slots build a
// fresh Frame, so tabs, settings and window state do not carry from one slot to the next. Every
// slot that registers a window with Windows() calls Windows().Clear() before it ends, so a later
// slot never gets an earlier slot's factory or open callback.
class FrameWindowTest : public QObject {
    Q_OBJECT

    struct Frame : test::TestFrame {
        // Set only by the frame's OnClosed callback. It lets a slot tell a real exit through
        // RequestExit from a close that just hid or minimised the window.
        bool closed = false;

        // The prepare lambda gets the registry and the users document before the slot uses the
        // frame. The geometry slot checks the window's size right after construction, so changes
        // made here reach the window as it is built.
        explicit Frame(const std::function<void(TMyRegistry&, TQV&)>& prepare = {}) : TestFrame({}, prepare) {
            // The callback captures this, so it writes to this Frame's own flag. Frames are never
            // copied or moved in these slots.
            frame->OnClosed = [this] { closed = true; };
        }
        CTabBar& Bar() { return *frame->Tabs(); }
        // Returns the "settings" section of the users document. On exit the frame writes the
        // Rebar, ToolBar and Window elements here, and the slots read them back from it.
        pugi::xml_node Layout() { return TQV::Section(data->usersDocument, "settings"); }
    };

    // Returns a point on the close button of tab index: 10 pixels in from the tab's right edge. y
    // is 10 on the active tab and 14 on the others. For example, a tab with left 100 and width 120
    // gives (210, 14) when it is not active.
    static QPoint CloseButton(CTabBar& bar, int index) {
        const CTabLayout::Slot& t = bar.Layout().tabs[static_cast<size_t>(index)];
        const int y = index == bar.Active() ? 10 : 14;
        return QPoint(t.left + t.width - 10, y);
    }
    // Returns a point 25 pixels in from the tab's left edge at y 14, well away from the close
    // button. Clicks, double clicks, hints and the context menu all use this point to hit the tab
    // itself.
    static QPoint Middle(CTabBar& bar, int index) {
        const CTabLayout::Slot& t = bar.Layout().tabs[static_cast<size_t>(index)];
        return QPoint(t.left + 25, 14);
    }

private slots:
    // The client's own link schemes, against a recording frame: "mag:" names the cast target,
    // "frf:" posts a battle request when it has its three parts; anything else goes on.
    void pseudoLinksOfTheGameBrowser() {
        // The navigation handler is built from real settings and resources, but it gets a
        // RecordingFrame. Each post it makes lands in frame.posts, where the rows can inspect the
        // address, the target frame and the body.
        test::TempDir dir;
        TMyRegistry settings(dir.path(), true);
        CResource resources(QV_RESOURCES_DIR);
        TQV data(settings, resources);
        GameSession session;
        // The posted battle request must name this frame as its target, so each posting row
        // expects "main" in targetFrame.
        session.mainFrameName = "main";
        test::RecordingFrame frame;
        CLoginHandler login(frame, settings, session, data);
        CNavigationHandler navigation(frame, settings, session, data, login);
        std::vector<std::string> targets;
        // Each cast target the handler reports is collected here. The rows compare only the first
        // one, or an empty string when none came.
        navigation.OnCastTarget = [&targets](const std::string& t) { targets.push_back(t); };
        struct Row {
            const char* url;
            bool cancelled;
            std::string target;  // cp1251
            std::string post;    // the body posted to zayavka.pl
        };
        // Here is how the rows trace through. A "mag:" link with an escaped name is cancelled and
        // yields the cp1251 name. A bare "mag:" goes on and yields nothing. A "frf:" link with
        // three parts is cancelled and posts once. A "frf:" link with only two parts is still
        // cancelled but posts nothing. An ordinary game address passes untouched.
        const Row rows[] = {
            {"mag:%D0%92%D0%B5%D1%82%D0%B5%D1%80%D0%BE%D0%BA", true, Cp1251::FromUtf8("Ветерок"), ""},
            {"mag:", false, "", ""},
            {"frf:go;123;7", true, "", "level=7&my_id=123&all=0&goconfirm=%CF%F0%E8%ED%FF%F2%FC%20%F3%F7%E0%F1%F2%E8%E5%20%E2%20%EC%FF%F1%EE%F0%F3%E1%EA%E5&gocombat=go"},
            {"frf:go;123", true, "", ""},
            {"http://capitalcity.arenagame.com/main.pl", false, "", ""},
        };
        for (const Row& row : rows) {
            // Both collectors are cleared for every row. Without this, a row that expects no
            // target or post would see what the row before it left behind.
            targets.clear();
            frame.posts.clear();
            BeforeNavigateArgs args;
            // fromLatin1 is enough here because every address is ASCII, with any Cyrillic carried
            // as percent escapes.
            args.url = QUrl(QString::fromLatin1(row.url));
            navigation.BeforeNavigate(args);
            QVERIFY2(args.cancel == row.cancelled, row.url);
            QCOMPARE(targets.empty() ? std::string() : targets.front(), row.target);
            // A row with an empty post string demands that nothing was posted at all. It does not
            // merely check for an empty body.
            if (row.post.empty()) {
                QVERIFY2(frame.posts.empty(), row.url);
            } else {
                QCOMPARE(frame.posts.size(), size_t(1));
                QCOMPARE(frame.posts[0].address, std::string("zayavka.pl"));
                QCOMPARE(frame.posts[0].targetFrame, std::string("main"));
                QCOMPARE(frame.posts[0].body, row.post);
            }
        }
        // The bare "mag:" row and the rows after it leave the remembered target alone. MagTarget
        // still holds the name from the first row.
        QCOMPARE(navigation.MagTarget(), Cp1251::FromUtf8("Ветерок"));
    }

    // Covers the game tab, which is always index 0. It is captioned "Главное" and is not closable,
    // and the bar is 26 pixels high. A double click, CloseActiveTab and CloseAllTabs each leave
    // the count at 1.
    void startsWithTheGameTabThatNeverCloses() {
        Frame f;
        CTabBar& bar = f.Bar();
        QCOMPARE(bar.Count(), 1);
        QCOMPARE(bar.Caption(0), QStringLiteral("Главное"));
        QCOMPARE(bar.Active(), 0);
        QVERIFY(!bar.IsClosable(0));
        QCOMPARE(bar.height(), 26);
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        // On other tabs a double click closes the tab (see the next slot), but on tab 0 it must do
        // nothing.
        QTest::mouseDClick(&bar, Qt::LeftButton, {}, Middle(bar, 0));
        QCOMPARE(bar.Count(), 1);
        f.frame->CloseActiveTab();
        f.frame->CloseAllTabs();
        QCOMPARE(bar.Count(), 1);
    }

    void newTabsFollowTabActivate() {
        // With TabActivate 0, opening a new window adds tab 1 but keeps tab 0 active. With
        // TabActivate 1, the new tab becomes active. NewTab ignores the option either way.
        for (int activate : {0, 1}) {
            Frame f([&](TMyRegistry& s, TQV&) { s.TabActivate = activate; });
            // An empty address still adds a tab.
            f.frame->OpenInNewWindow(QString());
            QCOMPARE(f.Bar().Count(), 2);
            QCOMPARE(f.Bar().Active(), activate == 1 ? 1 : 0);
            // "Новая вкладка" always comes to the front.
            f.frame->NewTab();
            QCOMPARE(f.Bar().Active(), 2);
            QCOMPARE(f.Bar().Caption(2), QStringLiteral("Новая вкладка"));
        }
    }

    void closeButtonDoubleClickAndKeys() {
        Frame f;
        CTabBar& bar = f.Bar();
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        // Three NewTab calls give tabs 0 to 3, with tab 3 active.
        for (int i = 0; i < 3; ++i) f.frame->NewTab();
        QCOMPARE(bar.Count(), 4);
        // The close button of a tab that is not active.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, CloseButton(bar, 1));
        // Closing tab 1 shifts the old tab 3 down to index 2. That is the same page, so it stays
        // active.
        QCOMPARE(bar.Count(), 3);
        QCOMPARE(bar.Active(), 2);  // the same page stays active
        // A click on a tab activates it, a double click closes it.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, Middle(bar, 1));
        QCOMPARE(bar.Active(), 1);
        // The first click activates the page now at index 1, and the double click then closes it.
        // That leaves the game tab and the old tab 3, now at index 1.
        QTest::mouseDClick(&bar, Qt::LeftButton, {}, Middle(bar, 1));
        QCOMPARE(bar.Count(), 2);
        // Keys move between tabs through the tab list.
        bar.setFocus();
        // Left from tab 1 reaches the game tab. ActiveBrowser must follow the move and become the
        // main browser.
        QTest::keyClick(&bar, Qt::Key_Left);
        QCOMPARE(bar.Active(), 0);
        QCOMPARE(f.frame->ActiveBrowser(), f.frame->MainBrowser());
    }

    void lockedTabsSurviveCloseAll() {
        Frame f;
        CTabBar& bar = f.Bar();
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        for (int i = 0; i < 3; ++i) f.frame->NewTab();
        // The tab menu on tab 2 names the lock by the tab's state.
        QAction* lock = f.frame->MainActions()->Action(QStringLiteral("Action16"));
        // The same event is sent twice, before and after locking. LockActiveTab then locks tab 2,
        // which shows that the menu event on tab 2 made it the active tab.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, Middle(bar, 2), bar.mapToGlobal(Middle(bar, 2)));
        QApplication::sendEvent(&bar, &menu);
        f.frame->MainActions()->Menus().TabMenu()->hide();
        QVERIFY(lock->isEnabled());
        QCOMPARE(lock->text(), QStringLiteral("Блокировать вкладку"));
        f.frame->LockActiveTab();
        QVERIFY(!bar.IsClosable(2));
        QApplication::sendEvent(&bar, &menu);
        f.frame->MainActions()->Menus().TabMenu()->hide();
        QCOMPARE(lock->text(), QStringLiteral("Разблокировать вкладку"));
        // A locked tab shows no close button: a click there only activates it.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, CloseButton(bar, 2));
        QCOMPARE(bar.Count(), 4);
        // CloseAllTabs removes every tab except the game tab and the locked one. The locked tab
        // becomes index 1 and is still not closable.
        f.frame->CloseAllTabs();
        QCOMPARE(bar.Count(), 2);
        QCOMPARE(bar.Caption(0), QStringLiteral("Главное"));
        QVERIFY(!bar.IsClosable(1));
    }

    void hintsNameWhatIsUnderThePointer() {
        Frame f;
        CTabBar& bar = f.Bar();
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        f.frame->NewTab();
        // newTabX plus 10 at y 12 lands on the new-tab button, so the hint names that button. The
        // click at the end of the slot uses the same point.
        QTest::mouseMove(&bar, QPoint(bar.Layout().newTabX + 10, 12));
        QCOMPARE(bar.HintText(), QStringLiteral("Добавить пустую вкладку"));
        QTest::mouseMove(&bar, CloseButton(bar, 1));
        QCOMPARE(bar.HintText(), QStringLiteral("Закрыть вкладку."));
        QTest::mouseMove(&bar, Middle(bar, 1));
        // A tab's hint is its caption, then CRLF, then "Url: " and the address. Only the fixed
        // part is compared, because the address of an empty tab is not pinned down here.
        QVERIFY(bar.HintText().startsWith(QStringLiteral("Новая вкладка\r\nUrl: ")));
        // A click on the new-tab button adds one.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.Layout().newTabX + 10, 12));
        QCOMPARE(bar.Count(), 3);
    }

    void manyTabsOnANarrowWindow() {
        Frame f;
        CTabBar& bar = f.Bar();
        f.frame->resize(500, 400);
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        // Thirty new windows plus the game tab make 31 tabs, indexes 0 to 30. The last tab does
        // not fit in the 500-pixel width, so the scroll-right button and the tab list appear.
        for (int i = 0; i < 30; ++i) f.frame->OpenInNewWindow(QString());
        QVERIFY(bar.Layout().ShowsScrollRight());
        QVERIFY(bar.Layout().ShowsTabList());
        QVERIFY(!bar.Layout().tabs[30].shown);
        // The list offers every tab but the game; picking the last shows and activates it.
        QMenu* list = bar.TabListMenu();
        // The list holds one entry for each tab except the game tab, so 30 entries. Triggering the
        // last entry scrolls the strip until tab 30 is shown, which in turn brings up the
        // scroll-left button.
        QCOMPARE(list->actions().size(), 30);
        list->actions().last()->trigger();
        QCOMPARE(bar.Active(), 30);
        QVERIFY(bar.Layout().tabs[30].shown);
        QVERIFY(bar.Layout().ShowsScrollLeft());
    }

    void stripIsPaintedAndReadAsATabList() {
        Frame f;
        CTabBar& bar = f.Bar();
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        f.frame->NewTab();
        f.Bar().SetCaption(1, QStringLiteral("Информация о персонаже Ветерок и его длинное имя в заголовке страницы"));
        f.frame->OpenInNewWindow(QString());
        // The caption is far longer than the strip allows for one tab, so its text width is capped
        // at exactly 200 pixels.
        QCOMPARE(bar.Layout().tabs[1].textWidth, 200);  // a long caption is cut at 200 pixels
        const QImage img = bar.grab().toImage();
        const int h = bar.height();
        // Past the last tab, at the bar's right end, the bottom two rows are black then white.
        // Higher up, at row 3, the background there is grey B8.
        QCOMPARE(img.pixelColor(bar.width() - 3, h - 2), QColor(Qt::black));
        QCOMPARE(img.pixelColor(bar.width() - 3, h - 1), QColor(Qt::white));
        QCOMPARE(img.pixelColor(bar.width() - 3, 3), QColor(0xB8, 0xB8, 0xB8));
        const CTabLayout::Slot& active = bar.Layout().tabs[1];
        // The active tab: white at its top, blue-grey at its foot.
        QVERIFY(img.pixelColor(active.left + 1, 2).lightness() >= 0xF8);
        const QColor foot = img.pixelColor(active.left + 1, h - 3);
        QVERIFY2(qAbs(foot.red() - 0xCC) < 8 && qAbs(foot.blue() - 0xE7) < 8, qPrintable(foot.name()));
        QCOMPARE(img.pixelColor(active.left, 10), QColor(Qt::black));     // its outline
        // To assistive technology the bar reads as a PageTabList. Children with other roles are
        // skipped, so exactly the three tabs are counted by their names.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&bar);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::PageTabList);
        QStringList tabs;
        for (int i = 0; i < a->childCount(); ++i)
            if (a->child(i)->role() == QAccessible::PageTab) tabs << a->child(i)->text(QAccessible::Name);
        QCOMPARE(tabs.size(), 3);
        QCOMPARE(tabs[0], QStringLiteral("Главное"));
        QVERIFY(tabs[1].startsWith(QStringLiteral("Информация о персонаже")));
        test::SaveScreenshot(*f.frame, QStringLiteral("main_window_tabbed"));
    }

    void addressBoxShowsEscapedLettersAndTheCharacterBoxFitsAt1000() {
        Frame f([](TMyRegistry& s, TQV&) { s.windowWidth = 1000; });
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        CBrowserToolBar* browserBar = f.frame->BrowserToolBar();
        // Nothing of the bar goes behind its overflow button at 1000 pixels.
        QTRY_VERIFY(browserBar->CharacterBox()->isVisible());
        QVERIFY(browserBar->AddressBox()->isVisible());
        QVERIFY(browserBar->AddressBox()->width() >= 250);
        // A game address with Windows-1251 escapes reads as text; Enter on it unchanged goes to
        // the address as it was.
        CHistoryBox* box = browserBar->AddressBox();
        // ShowText shows the escaped login decoded as Windows-1251 letters. The expected text is
        // the one this slot states.
        const QString raw = QStringLiteral("http://sun.example/inf.pl?login=%CE%EA%ED%EE");
        box->ShowText(raw);
        QCOMPARE(box->currentText(), QStringLiteral("http://sun.example/inf.pl?login=Окно"));
        QSignalSpy entered(box, &CHistoryBox::Entered);
        // Enter on the unedited text emits the raw escaped address, not the decoded text on
        // display.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(entered.size(), 1);
        QCOMPARE(entered[0][0].toString(), raw);
        // Edited, the text goes as typed.
        box->setEditText(QStringLiteral("http://sun.example/main.pl"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(entered.size(), 2);
        QCOMPARE(entered[1][0].toString(), QStringLiteral("http://sun.example/main.pl"));
        test::SaveScreenshot(*f.frame, QStringLiteral("main_window_tabbed_1000"));
    }

    void toolBarsAndTheirSavedLayout() {
        Frame f([](TMyRegistry&, TQV& d) {
            pugi::xml_node s = TQV::Section(d.usersDocument, "settings");
            pugi::xml_node bar = s.append_child("ToolBar");
            // The ToolBar element lists ids 0, 9999 and 3. 9999 matches no action and is dropped,
            // which leaves two actions, the second being Actions()[3].
            for (int id : {0, 9999, 3}) bar.append_child("item").append_attribute("id") = id;
            pugi::xml_node rebar = s.append_child("Rebar");
            // Each Rebar item has its id, a position in "index", a break flag and a width. Ids 2,
            // 1 and 0 get indexes 1, 2 and 0, so the bands come out ordered 0, 2, 1. Id 7 does not
            // appear again in what is written back.
            for (int id : {2, 1, 0, 7}) {
                pugi::xml_node item = rebar.append_child("item");
                item.append_attribute("id") = id;
                item.append_attribute("index") = id == 2 ? 1 : id == 1 ? 2 : 0;
                item.append_attribute("break") = "True";
                item.append_attribute("widht") = 300;
            }
        });
        QToolBar* actionBar = f.frame->ActionToolBar();
        QCOMPARE(actionBar->actions().size(), 2);  // 9999 names no action
        QCOMPARE(actionBar->actions()[1], f.frame->MainActions()->Actions()[3]);
        CBrowserToolBar* browserBar = f.frame->BrowserToolBar();
        QCOMPARE(browserBar->AddressBox()->toolTip(), QStringLiteral("Адресная строка, для перехода нажмите enter(ввод)"));
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        // A short wait lets pending layout events run before the slot compares the tool bars'
        // positions.
        QTest::qWait(50);
        // Saved order: the action band before the browser band.
        QVERIFY(actionBar->isVisible());
        QVERIFY(actionBar->geometry().top() < browserBar->geometry().top());
        // RequestExit is a real exit: it fires OnClosed and writes the layout. The written Rebar
        // ids follow the saved order 0, 2, 1. The width setting takes the window's current width.
        f.frame->Frame().RequestExit();
        QVERIFY(f.closed);
        std::vector<int> ids, tools;
        for (pugi::xml_node item : f.Layout().child("Rebar").children("item")) ids.push_back(item.attribute("id").as_int());
        for (pugi::xml_node item : f.Layout().child("ToolBar").children("item")) tools.push_back(item.attribute("id").as_int());
        QCOMPARE(ids, (std::vector<int>{0, 2, 1}));
        QCOMPARE(tools, (std::vector<int>{0, 3}));
        QCOMPARE(f.settings->windowWidth, f.frame->width());
    }

    void withoutSavedLayoutTheActionBarIsHiddenAndBothElementsAreWritten() {
        Frame f;
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        QVERIFY(!f.frame->ActionToolBar()->isVisible());
        f.frame->Frame().RequestExit();
        // Even with no saved layout, exit writes three Rebar items and a ToolBar element.
        QCOMPARE(static_cast<int>(f.Layout().child("Rebar").select_nodes("item").size()), 3);
        QVERIFY(f.Layout().child("ToolBar"));
    }

    void statusBarPanelsAndButtons() {
        Frame f;
        int opened = 0;
        // The open callback counts each open. Since ++opened is at least 1, it always reports
        // success.
        Windows().Register("TBufFrm", [] { return new QWidget(); }, [&](QWidget&, WindowArgs&) { return ++opened > 0; });
        f.frame->resize(800, 500);
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        CStatusBar* status = f.frame->StatusBarPanels();
        QCOMPARE(status->height(), 22);
        // Panel 1 takes whatever width the fixed panels leave, which is the bar's width minus 342.
        // For a bar 800 wide, panel 1 is 458, so tile 1 sits at x 481 and tile 4 at x 681.
        QCOMPARE(status->PanelRect(1).width(), status->width() - 342);
        QCOMPARE(status->Tile(1)->pos(), QPoint(22 + status->width() - 342 + 1, 3));
        QCOMPARE(status->Tile(4)->pos().x(), 22 + status->width() - 342 + 60 + 140 + 1);
        QCOMPARE(status->Tile(1)->accessibleName(), QStringLiteral("Буфер отправленных сообщений"));
        QCOMPARE(status->Tile(4)->toolTip(), QStringLiteral("Время действия эффектов"));
        QCOMPARE(status->Tile(4)->Menu(), f.frame->MainActions()->Menus().ChatMenu());
        const QImage tile = status->Tile(2)->grab().toImage();
        // The top-left pixel of tile 2 is solid 0033CC.
        QCOMPARE(tile.pixelColor(0, 0), QColor(0x00, 0x33, 0xCC));
        QTest::mouseClick(status->Tile(1), Qt::LeftButton);
        QCOMPARE(opened, 1);
        // Hit points limited to the maximum, in the status text and the tray tip.
        ExtCall call;
        // UpdateHP gets 150 and 120 as its first two values, and the result caps the first at the
        // second. Both the status text and the tray tip then show 120.
        QVERIFY(f.frame->MainBrowser()->External().Invoke(
            "UpdateHP", {ExtValue::Int(150), ExtValue::Int(120), ExtValue::Int(0), ExtValue::Int(0)}, call));
        QCOMPARE(f.frame->StatusText(5), QStringLiteral("H: 120/M: 0"));
        QCOMPARE(f.frame->TrayIcon()->Hint(), QStringLiteral("Quovant III\r\nHP: 120/Mana: 0"));
        Windows().Clear();
    }

    void tabPageCallsAnswer() {
        for (int showinf : {0, 1}) {
            Frame f([&](TMyRegistry& s, TQV&) { s.showinf = showinf; });
            // AddTab(true) adds a tab whose browser has its own external dispatch. The page calls
            // below are answered there.
            const int tab = f.Bar().AddTab(true);
            CExternalDispatch& ext = f.Bar().Browser(tab)->External();
            const std::string name = Cp1251::FromUtf8("Ветерок");
            ExtCall call;
            QVERIFY(ext.Invoke("QVInfScript", {ExtValue::Str(name)}, call));
            // Without the rune information the page must print nothing (not the name).
            if (showinf == 0)
                QCOMPARE(QString::fromStdString(call.text), QString());
            else
                QVERIFY(QString::fromStdString(call.text).contains(QStringLiteral("/extjs/user.js?user=%C2")));
            ExtCall title;
            QVERIFY(ext.Invoke("QVGetEncItemTitle", {ExtValue::Str("no_such_item")}, title));
            // An item name that does not exist gets the title "Unknown".
            QCOMPARE(QString::fromStdString(title.text), QStringLiteral("Unknown"));
            ExtCall analyzer;
            int opened = 0;
            std::string login;
            Windows().Register("TLogAnalyzerFrm", [] { return new QWidget(); }, [&](QWidget&, WindowArgs& a) {
                login = a["login"];
                return ++opened > 0;
            });
            // BattleAnalyzerSetLogin opens TLogAnalyzerFrm exactly once. It passes the cp1251 name
            // through unchanged in the "login" argument.
            QVERIFY(ext.Invoke("BattleAnalyzerSetLogin", {ExtValue::Str(name)}, analyzer));
            QCOMPARE(opened, 1);
            QCOMPARE(login, name);
            Windows().Clear();
        }
    }

    void sidePanelsListLinksAndForums() {
        // The links section gets a folder holding one link, plus one top-level link, so the tree
        // has two top-level items.
        Frame f([](TMyRegistry&, TQV& d) {
            pugi::xml_node links = TQV::Section(d.usersDocument, "links");
            pugi::xml_node folder = links.append_child("item");
            folder.append_attribute("caption") = "Кланы";
            folder.append_attribute("IsFolder") = "True";
            pugi::xml_node inner = folder.append_child("item");
            inner.append_attribute("caption") = "Орден света";
            inner.append_attribute("path") = "http://example.org/order";
            pugi::xml_node link = links.append_child("item");
            link.append_attribute("caption") = "Библиотека";
            link.append_attribute("path") = "http://example.org/lib";
        });
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        f.frame->ShowLinksPanel();
        TPanelEx* panel = f.frame->LinksPanel();
        QVERIFY(panel && panel->isVisible());
        // The links panel opens 300 pixels wide.
        QCOMPARE(panel->width(), 300);
        QTreeWidget* tree = panel->Tree();
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Кланы"));
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Орден света"));
        tree->topLevelItem(0)->setExpanded(true);
        test::SaveScreenshot(*f.frame, QStringLiteral("side_panel_links"));
        // A link opens in a tab (TabNew 0 and the game active: a new tab) and closes the panel.
        emit tree->itemClicked(tree->topLevelItem(1), 0);
        QVERIFY(!panel->isVisible());
        f.frame->ShowForumsPanel();
        QTreeWidget* forums = f.frame->ForumsPanel()->Tree();
        QVERIFY(forums->topLevelItemCount() >= 1);
        // A forum item keeps its address in the UserRole+1 data, not in its shown text.
        QVERIFY(forums->topLevelItem(0)->data(0, Qt::UserRole + 1).toString().contains(QStringLiteral("/forum.pl?n=")));
    }

    void sidePanelClosesOnTheSecondPressOutside() {
        // ManualEventLoop runs time only when Advance is called. This lets the slot check the
        // panel after each 200-millisecond step without real waiting.
        ManualEventLoop loop;
        QWidget host;
        host.resize(700, 500);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        TPanelEx panel(QStringLiteral("Избранное"), &host, &loop);
        // The pointer is outside the panel at (650, 450) and inside it at (100, 100).
        panel.ShowAt(0, 400);
        QCursor::setPos(host.mapToGlobal(QPoint(650, 450)));
        loop.Advance(200);
        // A pointer outside the panel does nothing on its own. Only noted presses count.
        QVERIFY(panel.isVisible());  // no press yet
        panel.NotePress();           // the press that opened it: arms only
        loop.Advance(200);
        QVERIFY(panel.isVisible());
        QVERIFY(panel.Armed());
        QCursor::setPos(host.mapToGlobal(QPoint(100, 100)));  // inside the panel
        panel.NotePress();
        loop.Advance(200);
        // A press inside the panel keeps it open and armed.
        QVERIFY(panel.isVisible());
        QCursor::setPos(host.mapToGlobal(QPoint(650, 450)));
        panel.NotePress();
        loop.Advance(200);
        // A press outside closes the panel once it is armed: the second press after opening.
        QVERIFY(!panel.isVisible());
    }

    // The chosen program icon is the windows' and the tray's from the start, and a new choice
    // and "Сохранять логи чата в файл" take effect without a restart.
    void programIconAndChatLogsApplyAtOnce() {
        // The slot starts with programicon 2 and chat logs off. Both are changed later while the
        // frame is running.
        Frame f([](TMyRegistry& s, TQV&) {
            s.programicon = 2;
            s.SaveChatLogs = false;
        });
        // Icons are compared pixel by pixel as ARGB32, at the size of the expected pixmap. A null
        // icon never counts as a match.
        auto same = [](const QIcon& icon, const QPixmap& expected) {
            return !icon.isNull() && icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32) ==
                                         expected.toImage().convertToFormat(QImage::Format_ARGB32);
        };
        for (int chosen : {2, 4}) {
            if (chosen != 2) {
                // SetNumber on "main/programicon" must update the application icon and the tray
                // icon at once, without building a new frame.
                f.settings->SetNumber("main/programicon", chosen);
            }
            // The expected pixmap is entry chosen of the "IconList" image list.
            const QPixmap expected = CImageListIcons::Pixmap(*f.data, "IconList", chosen);
            QVERIFY(!expected.isNull());
            QVERIFY2(same(QApplication::windowIcon(), expected), qPrintable(QString::number(chosen)));
            QVERIFY2(same(f.frame->TrayIcon()->Icon().icon(), expected), qPrintable(QString::number(chosen)));
        }

        const std::string line = "<font class=date>12:34</font> [<SPAN>Сова</SPAN>] привет";
        const QString folder = QString::fromStdString(f.settings->programFolder + "chatlog");
        f.frame->Chat()->ChatParse(line);
        // With SaveChatLogs off, parsing a chat line writes no .log file in the chatlog folder.
        // Once the field is set to true, the next line creates exactly one.
        QVERIFY(QDir(folder).entryList({QStringLiteral("*.log")}).isEmpty());
        f.settings->SaveChatLogs = true;  // as the settings dialog leaves it
        f.frame->Chat()->ChatParse(line);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.log")}).size(), 1);
    }

    void trayTipKeepsItsLimit() {
        TMyTrayIcon tray;
        QVERIFY(tray.SetHint(QStringLiteral("Quovant III")));
        // SetHint returns true only when it changes the hint. The same text returns false.
        QVERIFY(!tray.SetHint(QStringLiteral("Quovant III")));  // unchanged: nothing to do
        // A 128-character hint is refused and the old hint is kept. A 127-character hint is the
        // longest that is accepted.
        QVERIFY(!tray.SetHint(QString(128, QLatin1Char('x'))));
        QCOMPARE(tray.Hint(), QStringLiteral("Quovant III"));
        QVERIFY(tray.SetHint(QString(127, QLatin1Char('x'))));
        QCOMPARE(tray.Hint().size(), 127);
    }

    void closeHidesToTheTrayAndTheTrayMenuEnds() {
        // A scope guard resets the tray override even when a failed QVERIFY ends the slot early.
        TMyTrayIcon::OverrideAvailability(true);
        auto restore = qScopeGuard([] { TMyTrayIcon::OverrideAvailability(std::nullopt); });
        Frame f([](TMyRegistry& s, TQV&) {
            s.close = 0;
            s.showtry = 1;
        });
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        // close 0 with showtry 1 and a tray present: close() returns false, the frame stays alive
        // and hidden, and the tray icon shows.
        QVERIFY(!f.frame->close());
        QVERIFY(!f.closed);
        QVERIFY(!f.frame->isVisible());
        QVERIFY(f.frame->TrayIcon()->Visible());
        // Back from the tray; then hidden again and ended from the tray menu.
        f.frame->Frame().RestoreApp();
        QVERIFY(f.frame->isVisible());
        // RestoreApp brings the window back and hides the tray icon again.
        QVERIFY(!f.frame->TrayIcon()->Visible());
        f.frame->close();
        QVERIFY(!f.frame->isVisible());
        // Only RequestExit really ends the frame. It sets closed and writes the Rebar layout.
        f.frame->Frame().RequestExit();
        QVERIFY(f.closed);
        QVERIFY(f.Layout().child("Rebar"));
    }

    // A desktop without a tray: "В системном лотке" with "Скрыть программу" minimises the
    // window, on close as on minimise, and it stays in the task bar.
    void withoutATrayTheWindowIsMinimisedNotHidden() {
        TMyTrayIcon::OverrideAvailability(false);
        auto restore = qScopeGuard([] { TMyTrayIcon::OverrideAvailability(std::nullopt); });
        Frame f([](TMyRegistry& s, TQV&) {
            s.close = 0;
            s.showtry = 1;
        });
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        // Without a tray, close() still refuses to end the frame. Instead it minimises the window,
        // which stays visible in the task bar.
        QVERIFY(!f.frame->close());
        QVERIFY(!f.closed);
        QVERIFY(f.frame->isMinimized());
        QVERIFY(f.frame->isVisible());
        f.frame->Frame().RestoreApp();
        QVERIFY(!f.frame->isMinimized());
        f.frame->Frame().MinimizeApp();
        // The wait lets the minimise state change arrive before the slot checks it.
        QTest::qWait(50);
        QVERIFY(f.frame->isMinimized());
        QVERIFY(f.frame->isVisible());
        f.frame->Frame().RequestExit();
        QVERIFY(f.closed);
    }

    // The window's record from the toolkit is saved beside the four numbers and brings the
    // window back at that size on the next start.
    void geometryIsSavedAndRestored() {
        QByteArray saved;
        {
            // open 0 leaves the window unmaximised, so the saved record holds the plain 820 by 610
            // geometry.
            Frame f([](TMyRegistry& s, TQV&) { s.open = 0; });
            f.frame->setGeometry(40, 50, 820, 610);
            f.frame->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
            f.frame->Frame().RequestExit();
            // The record is read from the geometry attribute of the Window element in settings.
            // The width setting is also saved as 820.
            saved = QByteArray(f.Layout().child("Window").attribute("geometry").value());
            QCOMPARE(f.settings->windowWidth, 820);
        }
        QVERIFY(!saved.isEmpty());
        Frame g([&](TMyRegistry& s, TQV& d) {
            s.open = 0;
            // When a saved record is present it wins: the width of 300 is ignored, and the window
            // comes back at 820 by 610 straight after construction.
            s.windowWidth = 300;  // the record wins over the numbers
            TQV::Section(d.usersDocument, "settings").append_child("Window").append_attribute("geometry") = saved.constData();
        });
        QCOMPARE(g.frame->size(), QSize(820, 610));
        QVERIFY(!(g.frame->windowState() & Qt::WindowMaximized));
        // Maximised by the option, whatever the record says.
        Frame h([&](TMyRegistry& s, TQV& d) {
            // open 1 maximises the window even though the record holds an unmaximised geometry.
            s.open = 1;
            TQV::Section(d.usersDocument, "settings").append_child("Window").append_attribute("geometry") = saved.constData();
        });
        QVERIFY(h.frame->windowState() & Qt::WindowMaximized);
    }

    void restoreAsksTheProgramPasswordWhenArmed() {
        TMyTrayIcon::OverrideAvailability(true);
        auto restore = qScopeGuard([] { TMyTrayIcon::OverrideAvailability(std::nullopt); });
        // Each pass hides the window to the tray and then restores it. The password window is
        // asked exactly once. Its answer decides whether the window comes back: false keeps it
        // hidden, true shows it.
        for (bool answer : {false, true}) {
            Frame f([](TMyRegistry& s, TQV&) {
                s.close = 0;
                s.showtry = 1;
                // Both Secure1 and Secure2 are set to 1 to arm the password check on restore.
                s.Secure1 = 1;
                s.Secure2 = 1;
            });
            int asked = 0;
            Windows().Register("TuPass", [] { return new QWidget(); }, [&](QWidget&, WindowArgs&) {
                ++asked;
                return answer;
            });
            f.frame->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
            f.frame->close();
            f.frame->Frame().RestoreApp();
            QCOMPARE(asked, 1);
            QCOMPARE(f.frame->isVisible(), answer);
            Windows().Clear();
        }
    }
};

}  // namespace qv

// The class declares Q_OBJECT inside this .cpp file, so the .moc include that follows is needed to
// supply its meta-object code.
QV_TEST_CLASS(qv::FrameWindowTest)

#include "FrameWindowTest.moc"
