// The main window's action list and menus, on a real frame with data of its own.
#include "mainwindow/actions/ActionsFixture.h"

namespace qv {

using namespace actions_test;

namespace {

// The designed actions in their stored order (the saved tool bar refers to these positions).
const char* const kStoredOrder[] = {
    "exchange0", "exchange1", "exchange2", "exchange3", "exchange4", "ActBank", "help", "helpLib", "helpAbout",
    "LoginAction", "chatBlack", "chatSpecial", "chatLogs", "commonSet", "GoToBK", "vSave", "HPCalcul", "Randomizer",
    "UserInfo", "zayav0", "zayav1", "zayav2", "zayav3", "zayav4", "zayav8", "zayav7", "zayav5", "zayav6", "inv1",
    "inv2", "inv3", "inv4", "inv5", "bkfun1", "bkfun3", "bkfun2", "bkfun4", "customizeTools", "vPanel", "wMin", "wMax",
    "wRest", "shmotDrop", "utilStat", "anotes", "torgCalc", "torgCalcW", "qwords", "navClan", "navFiends", "Action5",
    "wScreenShort", "bkCookieClear", "qvExit", "vRefresh", "vCode", "vFind", "vOpenUrl", "vOpenUrl1", "vShowMemo",
    "htmImage", "htmVideo", "htmSound", "htmAnim", "Action18", "helpNews", "onlFilter", "setPlugins", "setInet",
    "redUsers", "actFavorites", "Action1", "Action2", "BKBack", "Action3", "Action4", "Action6", "zWindow", "Action8",
    "actFavoritesAdd", "actFavoritesShow", "Action7", "Action9", "Action10", "Action11", "Action12", "Action13",
    "Action14", "Action15", "Action16", "Action17", "ForumQV3", "Action19", "ActionPswGenerator", "Action26",
    "Action25", "Action24", "Action23", "Action22", "Action21", "Action20", "Action27", "Action28", "inv6", "inv7"};

// One row of the expected table. The caption is compared with access keys stripped on both sides.
// An empty key means the action has no shortcut.
struct Expect {
    const char* name;
    const char* caption;
    const char* key;
    // The menu path is matched as-is against a QMenu's objectName under the menu bar, '&'
    // included, so "Утилиты/&Торговля" needs that exact objectName. Its first segment must equal
    // the action's "category" property.
    const char* menu;  // the menu path the item sits in
};
// Every action with a key, and a few more whose caption or place matters.
const Expect kExpected[] = {
    {"LoginAction", "Вход на сервер БК", "Ctrl+E", "Файл"},
    {"redUsers", "Редактировать ...", "", "Файл/Быстрый вход"},
    {"vSave", "Сохранить", "Ctrl+S", "Файл"},
    {"qvExit", "Выход", "Alt+F4", "Файл"},
    {"Action22", "100 %", "Ctrl+0", "Вид/Масштаб"},
    {"Action27", "Особый ...", "", "Вид/Масштаб"},
    {"htmImage", "Изображения", "", "Вид/Отображение HTML"},
    {"vRefresh", "Обновить", "F5", "Вид"},
    {"vFind", "Найти ...", "Ctrl+F", "Вид"},
    {"Randomizer", "Генератор случайных ударов", "Ctrl+R", "Утилиты"},
    {"Action7", "Исправление раскладки", "Ctrl+T", "Утилиты"},
    {"HPCalcul", "Рассчёт восстановления", "Ctrl+H", "Утилиты"},
    {"torgCalc", "Рассчёт стоимости вещей ...", "", "Утилиты/&Торговля"},
    {"zayav0", "Новичков ...", "Alt+1", "Поединки/Заявки"},
    {"zayav1", "Физические (1 на 1)...", "Alt+2", "Поединки/Заявки"},
    {"zayav2", "Учебные", "Alt+3", "Поединки/Заявки"},
    {"zayav3", "Групповые ...", "Alt+4", "Поединки/Заявки"},
    {"zayav4", "Хаотичные ...", "Alt+5", "Поединки/Заявки"},
    {"zayav8", "Бои чести ...", "Alt+6", "Поединки/Заявки"},
    {"zayav7", "Конфликты ...", "Alt+7", "Поединки/Заявки"},
    {"zayav5", "Текущие ...", "Alt+8", "Поединки/Заявки"},
    {"zayav6", "Завершённые ...", "Alt+9", "Поединки/Заявки"},
    {"Action18", "Настройка", "", "Поединки"},
    {"shmotDrop", "Снять всё ...", "", "Комплекты"},
    {"chatBlack", "Чёрный список", "Alt+B", "Персонажи"},
    {"inv1", "Обмундирование ...", "Ctrl+1", "Навигация/Функции клуба"},
    {"inv2", "Заклятия ...", "Ctrl+2", "Навигация/Функции клуба"},
    {"inv3", "Эликсиры ...", "Ctrl+3", "Навигация/Функции клуба"},
    {"inv4", "Прочее ...", "Ctrl+4", "Навигация/Функции клуба"},
    {"inv5", "Умения ...", "Ctrl+5", "Навигация/Функции клуба"},
    {"inv6", "Руны ...", "Ctrl+6", "Навигация/Функции клуба"},
    {"inv7", "Чарки ...", "Ctrl+7", "Навигация/Функции клуба"},
    {"bkfun4", "Редактировать анкету ...", "", "Навигация/Функции клуба"},
    {"ActBank", "Курс екро-кредов", "", "Навигация/Финансы"},
    {"BKBack", "Вернуться...", "F2", "Навигация"},
    {"chatSpecial", "Флэш-лист ...", "Alt+S", "Чат"},
    {"qwords", "Быстрые фразы", "Ctrl+Q", "Чат"},
    {"chatLogs", "Просмотр логов", "Ctrl+L", "Чат"},
    {"wMin", "Минимизировать ...", "F10", "Окно"},
    {"wMax", "Развернуть ...", "F9", "Окно"},
    {"Action15", "Новая вкладка", "Ctrl+N", "Окно"},
    {"Action3", "Закрыть активную вкладку", "Ctrl+W", "Окно"},
    {"Action4", "Закрыть вкладки  с информацией о персонажах", "", "Окно"},
    {"wScreenShort", "Скриншот ...", "Ctrl+F12", "Утилиты"},
    {"commonSet", "Общие", "Alt+M", "Настройки"},
    {"customizeTools", "Настройка панели инструментов ", "", "Настройки"},
    {"help", "Справка", "F1", "?"},
    {"setPlugins", "Плагины ...", "", "Настройки"},
    {"helpLib", "Энциклопедия", "Alt+F1", "?"},
    {"helpAbout", "О программе ...", "Ctrl+F1", "?"},
};

// A browsing area that records what it was asked to do.
class RecordingArea : public IBrowsingArea {
public:
    // Accessors return nullptr, so an action that reaches tabs or browsers through them gets
    // nothing. Every command only appends its name to calls.
    CTabBar* Tabs() const override { return nullptr; }
    TWBrowser* ActiveBrowser() const override { return nullptr; }
    // Recorded as "open " plus the address. EntriesReachTheFrameOrTheArea then prefixes it with
    // "area ".
    TWBrowser* OpenInNewWindow(const QString& address) override {
        calls.push_back("open " + address.toStdString());
        return nullptr;
    }
    void NewTab() override { calls.push_back("NewTab"); }
    void LockActiveTab() override { calls.push_back("LockActiveTab"); }
    void CloseActiveTab() override { calls.push_back("CloseActiveTab"); }
    void CloseInfoTabs() override { calls.push_back("CloseInfoTabs"); }
    void CloseAllTabs() override { calls.push_back("CloseAllTabs"); }
    void ShowLinksPanel() override { calls.push_back("ShowLinksPanel"); }
    void ShowForumsPanel() override { calls.push_back("ShowForumsPanel"); }
    TPanelEx* LinksPanel() const override { return nullptr; }
    TPanelEx* ForumsPanel() const override { return nullptr; }
    void ApplySettings() override { calls.push_back("ApplySettings"); }
    void SaveLists() override { calls.push_back("SaveLists"); }
    // Cleared before each trigger, so it holds only what that one trigger asked for.
    std::vector<std::string> calls;
};

}  // namespace

// All slots share one frame built in initTestCase and run in declaration order. State left by one
// slot (open tabs, zoom, registered windows) is seen by the next, which is why several slots
// restore tab 0 or zoom 100 at their end.
class ActionsTest : public QObject, FrameFixture {
    Q_OBJECT

private slots:
    // Runs once before the first slot. StartFrame adds two accounts, makes the second active, and
    // builds the window. A null actions_ means the frame made no action set.
    void initTestCase() {
        StartFrame();
        QVERIFY(actions_);
    }
    // StopFrame resets the frame before objects_, because objects_ must outlive the frame.
    void cleanupTestCase() { StopFrame(); }

    void ActionsKeepTheStoredOrder() {
        const QList<QAction*>& list = actions_->Actions();
        const int designed = static_cast<int>(std::size(kStoredOrder));
        // Strictly greater, because three run-time actions are checked right after the designed
        // ones.
        QVERIFY(list.size() > designed);
        // Position i of the list must hold kStoredOrder[i]. Reordering breaks saved tool bars,
        // which refer to these positions.
        for (int i = 0; i < designed; ++i) QCOMPARE(list[i]->objectName(), QString::fromLatin1(kStoredOrder[i]));
        QCOMPARE(static_cast<int>(CActionTable::Designed().size()), designed);
        // The first action made at run time follows at once: the cast-set editor's item.
        QCOMPARE(list[designed]->objectName(), QStringLiteral("castSetEdit"));
        // With N designed actions, list[N] is castSetEdit, list[N+1] battleDiary and list[N+2]
        // navigator.
        QCOMPARE(list[designed + 1]->objectName(), QStringLiteral("battleDiary"));
        QCOMPARE(list[designed + 2]->objectName(), QStringLiteral("navigator"));
        // Each designed name once.
        QSet<QString> names;
        for (int i = 0; i < designed; ++i) names.insert(list[i]->objectName());
        // A duplicate designed name would shrink the set below designed and fail here.
        QCOMPARE(names.size(), designed);
    }

    // Menu bar titles, with access keys removed, must follow CMenuLayout::Menus() exactly, from
    // "Файл" to "?".
    void MenuBarHasTheMenusInOrder() {
        QStringList expected;
        for (const char* m : CMenuLayout::Menus()) expected << U(m);
        QCOMPARE(MenuTitles(frame_->menuBar()), expected);
        QCOMPARE(expected.first(), QStringLiteral("Файл"));
        QCOMPARE(expected.last(), QStringLiteral("?"));
    }

    void EveryActionHasItsCaptionKeyAndMenu() {
        for (const Expect& e : kExpected) {
            QAction* a = actions_->Action(QString::fromLatin1(e.name));
            QVERIFY2(a, e.name);
            QCOMPARE(Plain(a->text()), Plain(U(e.caption)));
            QCOMPARE(a->shortcut(), QKeySequence(U(e.key)));
            QString path = U(e.menu);
            QMenu* m = nullptr;
            // Scans every QMenu under the menu bar. If several share the path, the last one found
            // is kept.
            for (QMenu* candidate : frame_->menuBar()->findChildren<QMenu*>())
                if (candidate->objectName() == path) m = candidate;
            QVERIFY2(m, e.menu);
            bool found = false;
            for (QAction* item : m->actions())
                if (item == a || item->objectName() == a->objectName() + QStringLiteral("Item")) found = true;
            QVERIFY2(found, e.name);
            // The category is the menu of the bar the item lies in.
            QCOMPARE(a->property("category").toString(), path.section('/', 0, 0));
        }
        // Menu texts of their own.
        QMenu* requests = nullptr;
        for (QMenu* m : frame_->menuBar()->findChildren<QMenu*>())
            if (m->objectName() == QStringLiteral("Поединки/Заявки")) requests = m;
        QVERIFY(requests);
        // ItemTexts skips hidden items and strips access keys, so this checks the visible caption
        // of zayav1 in that submenu.
        QVERIFY(ItemTexts(requests).contains(QStringLiteral("Физические (1 на 1)...")));
        // The developer's script window is hidden for a player.
        QVERIFY(!actions_->Action(QStringLiteral("vShowMemo"))->isVisible());
        // "Панель инструментов" shows and hides the action bar: offered, with its check mark.
        QAction* panel = actions_->Action(QStringLiteral("vPanel"));
        QVERIFY(panel->isVisible() && panel->isEnabled() && panel->isCheckable());
    }

    // F1 opens the help page of the page library; its hot-key table is the action list's keys
    // (made from the table when the page opens), and it names this run's data folder.
    void HelpShowsTheKeysOfTheActions() {
        // Leaving any maximised state and fixing the size keeps the help page's layout and the
        // screenshots the same from run to run.
        frame_->setWindowState(Qt::WindowNoState);
        frame_->show();
        frame_->resize(1100, 820);
        actions_->Action(QStringLiteral("help"))->trigger();
        TWBrowser* help = nullptr;
        // Polls every browser of the frame for up to 10 s until one shows CHelpPage::Address().
        // The match is captured in help by the lambda.
        QVERIFY(QTest::qWaitFor([&] {
            for (TWBrowser* b : frame_->findChildren<TWBrowser*>())
                if (b->Page()->url().toString() == QLatin1String(CHelpPage::Address())) help = b;
            return help != nullptr;
        }, 10000));
        QCOMPARE(frame_->ActiveBrowser(), help);  // asked for, so brought to the front
        QWebEnginePage* page = help->Page();
        // The hot-key table is filled by the page after it loads, so this waits up to 30 s for at
        // least one row.
        QVERIFY(QTest::qWaitFor([&] {
            return Eval(page, QStringLiteral("document.querySelectorAll('#hotkeys tbody tr').length")).toInt() > 0;
        }, 30000));
        QVariantList rows = Eval(page, QStringLiteral(
            "Array.from(document.querySelectorAll('#hotkeys tbody tr')).map(function(tr){"
            "return Array.from(tr.cells).map(function(c){return c.textContent;});})")).toList();
        QList<QStringList> shown;
        for (const QVariant& r : rows) {
            QStringList cells;
            for (const QVariant& c : r.toList()) cells << c.toString();
            // Only the first two cells of a row (key, caption) are compared. Any later columns are
            // ignored.
            shown << cells.mid(0, 2);
        }
        // What the menus really have: every visible action with a key, in the list's order.
        QList<QStringList> expected;
        // Builds the expected rows in table order, skipping actions without a key or hidden ones.
        // Example: vRefresh gives {"F5", "Обновить"}; vShowMemo is left out because it is hidden.
        for (const ActionSpec& spec : CActionTable::Designed()) {
            QAction* a = actions_->Action(QString::fromLatin1(spec.name));
            QVERIFY(a);
            if (a->shortcut().isEmpty() || !a->isVisible()) continue;
            // PortableText gives the key in the same spelling as QKeySequence strings, such as
            // "Ctrl+F12". The caption is trimmed of surrounding spaces.
            expected << QStringList{a->shortcut().toString(QKeySequence::PortableText), U(spec.caption).trimmed()};
        }
        // Without this floor, an empty page and an empty expected list would compare equal.
        QVERIFY(expected.size() >= 30);  // the table has a few dozen keys
        QCOMPARE(shown, expected);
        // The page must show this run's temporary data folder, not a fixed path.
        QCOMPARE(Eval(page, QStringLiteral("document.getElementById('datafolder').textContent")).toString(),
                 QString::fromStdString(settings_->programFolder));
        QVERIFY(Eval(page, QStringLiteral("document.title")).toString().contains(QStringLiteral("Справка")));
        test::SaveScreenshot(*frame_, QStringLiteral("help_page"));
        // The page is scrolled to the key section, then given 200 ms to repaint before the second
        // screenshot.
        Eval(page, QStringLiteral("document.getElementById('keys').scrollIntoView();true"));
        QTest::qWait(200);
        test::SaveScreenshot(*frame_, QStringLiteral("help_page_keys"));
        // The later cases work in the game's tab.
        QVERIFY(frame_->Tabs()->CloseTab(frame_->Tabs()->IndexOf(help)));
        frame_->Tabs()->Activate(0);
    }

    // The frame's browsing commands reach the active tab through the browser host: back,
    // forward and reload, the find bar, saving the page, and the title a favourite is added with.
    void BrowsingCommandsWorkOnTheActiveTab() {
        // The body holds "cat" three times, twice in the first paragraph and once in the second.
        // That gives the find bar's "из 3" count below.
        const auto page = [](const char* title) {
            return QStringLiteral("data:text/html,<title>%1</title><p>cat dog cat</p><p>cat</p>").arg(U(title));
        };
        frame_->show();  // the find bar shows only in a shown window
        // The new tab must be a browser other than the main one, and is activated so frame
        // commands target it.
        TWBrowser* b = frame_->OpenInNewWindow(page("one"));
        QVERIFY(b && b != frame_->MainBrowser());
        frame_->Tabs()->Activate(frame_->Tabs()->IndexOf(b));
        QCOMPARE(frame_->ActiveBrowser(), b);
        // LocationName is waited on until it reads the page's title, "one".
        QTRY_COMPARE_WITH_TIMEOUT(b->LocationName(), QStringLiteral("one"), 30000);
        QSignalSpy moved(b, &TWBrowser::AddressChanged);
        b->Navigate(page("two"));
        QTRY_COMPARE_WITH_TIMEOUT(b->LocationName(), QStringLiteral("two"), 30000);
        // Navigating must have emitted AddressChanged at least once.
        QVERIFY(!moved.isEmpty());
        // GoBack and GoForward are frame commands. Reaching "one" and then "two" shows they act on
        // the active tab b.
        frame_->GoBack();
        QTRY_COMPARE_WITH_TIMEOUT(b->LocationName(), QStringLiteral("one"), 30000);
        frame_->GoForward();
        QTRY_COMPARE_WITH_TIMEOUT(b->LocationName(), QStringLiteral("two"), 30000);
        // "Обновить" loads the document again: what the script left in it is gone.
        QVERIFY(Eval(b->Page(), QStringLiteral("window.qvMark=1;true")).toBool());
        actions_->Action(QStringLiteral("vRefresh"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(Eval(b->Page(), QStringLiteral("typeof window.qvMark")).toString() ==
                                     QStringLiteral("undefined"), 30000);

        // "Найти ..." opens the find bar over the active tab; it counts and steps through matches.
        actions_->Action(QStringLiteral("vFind"))->trigger();
        CFindBar* bar = frame_->findChild<CFindBar*>();
        QVERIFY(bar && bar->isVisible());
        bar->Input()->setText(QStringLiteral("cat"));
        // Search(false) steps forward and Search(true) back, so the counter goes 1, 2, then back
        // to 1 of 3. The result text keeps two leading spaces.
        bar->Search(false);
        QTRY_COMPARE(bar->Result()->text(), QStringLiteral("  1 из 3"));
        bar->Search(false);
        QTRY_COMPARE(bar->Result()->text(), QStringLiteral("  2 из 3"));
        bar->Search(true);
        QTRY_COMPARE(bar->Result()->text(), QStringLiteral("  1 из 3"));
        bar->Input()->setText(QStringLiteral("mouse"));
        bar->Search(false);
        QTRY_COMPARE(bar->Result()->text(), QStringLiteral("  Не найдено"));
        // Hiding the bar keeps it out of the way of the later checks.
        bar->hide();

        // Saving: a web archive for ".mhtml", else the page with a folder of its parts.
        for (const QString& name : {QStringLiteral("saved.mhtml"), QStringLiteral("saved.html")}) {
            const QString path = QString::fromStdString(dir_.path()) + QStringLiteral("/") + name;
            b->SavePage(path);
            QByteArray saved;
            // The assignment inside the condition keeps the last read bytes in saved for the MIME
            // check that follows.
            QTRY_VERIFY_WITH_TIMEOUT((saved = ReadFile(path)).contains("cat dog cat"), 30000);
            // Only the .mhtml archive carries a "MIME-Version" header. The .html save must not.
            QCOMPARE(saved.contains("MIME-Version"), name.endsWith(QStringLiteral(".mhtml")));
        }

        // A favourite is added with the tab's address and title.
        std::vector<WindowArgs> links;
        // TLinksFrm is registered as a bare QWidget whose callback records the arguments and
        // returns true, so the trigger can be checked without the real links window.
        Windows().Register("TLinksFrm", [] { return new QWidget(); }, [&links](QWidget&, WindowArgs& args) {
            links.push_back(args);
            return true;
        });
        actions_->Action(QStringLiteral("actFavoritesAdd"))->trigger();
        QCOMPARE(links.size(), size_t(1));
        // The title is "two", because GoForward left the tab on the second page.
        QCOMPARE(links[0]["title"], std::string("two"));
        QCOMPARE(QString::fromStdString(links[0]["add"]), b->LocationAddress());

        // Closing b and activating tab 0 returns the frame to its game tab for the next slots.
        QVERIFY(frame_->Tabs()->CloseTab(frame_->Tabs()->IndexOf(b)));
        frame_->Tabs()->Activate(0);
    }

    void LoginMenuListsTheAccounts() {
        // The "@accounts" slot menu lists the accounts in document order, then a separator and the
        // editor entry.
        QMenu* quick = actions_->Menus().SlotMenu("@accounts");
        QVERIFY(quick);
        QCOMPARE(Plain(quick->title()), QStringLiteral("Быстрый вход"));
        QCOMPARE(ItemTexts(quick), (QStringList{QStringLiteral("Ветерок"), QStringLiteral("Сова"), QStringLiteral("-"),
                                                QStringLiteral("Редактировать ...")}));
        QVERIFY(!quick->actions()[0]->isChecked());
        // The fixture sets the users' "active" attribute to 1, so the second account, "Сова", is
        // the checked one.
        QVERIFY(quick->actions()[1]->isChecked());  // the active account
        QVERIFY(actions_->Action(QStringLiteral("LoginAction"))->isEnabled());
    }

    void PopupMenusOfTheFrame() {
        QCOMPARE(ItemTexts(actions_->Menus().TabMenu()),
                 (QStringList{QStringLiteral("Новая вкладка"), QStringLiteral("-"), QStringLiteral("Блокировать активную вкладку"),
                              QStringLiteral("-"), QStringLiteral("Закрыть активную вкладку"),
                              QStringLiteral("Закрыть вкладки  с информацией о персонажах"), QStringLiteral("-"),
                              QStringLiteral("Закрыть все")}));
        QCOMPARE(ItemTexts(actions_->Menus().TrayMenu()),
                 (QStringList{QStringLiteral("На весь экран"), QStringLiteral("-"), QStringLiteral("Выйти из БК и программы")}));
        // The raw text still carries its access key, which ItemTexts hides.
        QCOMPARE(actions_->Menus().TrayMenu()->actions().first()->text(), QStringLiteral("&На весь экран"));
        QCOMPARE(ItemTexts(actions_->Menus().ChatMenu()), (QStringList{QStringLiteral("Авто-чат"), QStringLiteral("-"),
                                                               QStringLiteral("Включить ..."), QStringLiteral("Отключить ...")}));
        // The fourth entry of the chat menu's action list, "Отключить ...", starts disabled.
        QVERIFY(!actions_->Menus().ChatMenu()->actions()[3]->isEnabled());
        // The quick-phrase keys and F3 are a list of their own.
        QCOMPARE(actions_->KeyActions().size(), 23);
        QCOMPARE(actions_->KeyActions()[0]->shortcut(), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0)));
        QCOMPARE(actions_->KeyActions()[1]->shortcut(), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_0)));
        QCOMPARE(actions_->KeyActions().last()->shortcut(), QKeySequence(Qt::Key_F3));
    }

    void MissingWindowsSaySo() {
        actions_->lastMessage.clear();
        // No TFlashListForm is registered here, so the action must report that the window is
        // unavailable instead of opening it.
        actions_->Action(QStringLiteral("chatSpecial"))->trigger();  // no chat windows in this test
        QVERIFY2(actions_->lastMessage.contains(QStringLiteral("TFlashListForm")), qPrintable(actions_->lastMessage));
        QVERIFY(actions_->lastMessage.contains(QStringLiteral("недоступно")));
        // Message windows named "actionMessage" are closed so they do not pile up for later slots.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("actionMessage")) w->close();
    }

    // Commands that used to do the wrong thing or nothing.
    void CommandsDoWhatTheirCaptionSays() {
        // "Свойства Интернет ..." opens the settings on "Настройки интернета" (page 7).
        std::vector<WindowArgs> settingsOpened;
        // The settings window is replaced by a recorder, so the test can read the page argument
        // the action passes.
        Windows().Register("TMainSettings", [] { return new QWidget(); }, [&settingsOpened](QWidget&, WindowArgs& args) {
            settingsOpened.push_back(args);
            return true;
        });
        actions_->Action(QStringLiteral("setInet"))->trigger();
        QCOMPARE(settingsOpened.size(), size_t(1));
        QCOMPARE(settingsOpened[0]["page"], std::string("7"));

        // The zoom menu's check mark follows the zoom, from the menu or from elsewhere.
        struct ZoomCase {
            int percent;
            const char* checked;  // nullptr: a custom zoom, no mark
        } zooms[] = {{150, "Action24"}, {100, "Action22"}, {133, nullptr}, {50, "Action20"}};
        for (const ZoomCase& z : zooms) {
            // 150 goes through the menu action and the other values through SetZoom, so both paths
            // must move the check mark. Example: 50 checks only Action20, and 133 checks none of
            // the seven.
            if (z.percent == 150) actions_->Action(QStringLiteral("Action24"))->trigger();
            else frame_->Frame().SetZoom(z.percent);
            QCOMPARE(settings_->zoom, z.percent);
            for (const char* name : {"Action26", "Action25", "Action24", "Action23", "Action22", "Action21", "Action20"}) {
                QAction* a = actions_->Action(QString::fromLatin1(name));
                QVERIFY(a->isCheckable());
                QCOMPARE(a->isChecked(), z.checked && std::string(z.checked) == name);
            }
        }
        // Zoom is put back to 100, so the following slots start from the default.
        frame_->Frame().SetZoom(100);

        // Exchangers without a deployment address are not offered.
        for (const char* name : {"exchange0", "exchange1", "exchange2", "exchange3", "exchange4"}) {
            QVERIFY2(!actions_->Action(QString::fromLatin1(name))->isVisible(), name);
            QVERIFY2(!actions_->Action(QString::fromLatin1(name))->isEnabled(), name);
        }

        // A double click on the action tool bar asks for its customisation; the bar, still
        // without buttons, does not show up as an empty strip.
        QToolBar* bar = frame_->ActionToolBar();
        // isVisibleTo checks the bar against the frame, not the screen. The bar must stay hidden
        // while it has no buttons.
        QVERIFY(!bar->isVisibleTo(frame_.get()));
        actions_->lastMessage.clear();
        // The double click at (5, 5) is sent straight to the bar. The only effect checked is a
        // message naming TToolBarCustomize.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(bar, &dbl);
        QVERIFY2(actions_->lastMessage.contains(QStringLiteral("TToolBarCustomize")), qPrintable(actions_->lastMessage));
        QVERIFY(!bar->isVisibleTo(frame_.get()));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("actionMessage")) w->close();

        // "Переход на стартовую страницу" drops a pending login.
        actions_->Action(QStringLiteral("GoToBK"))->trigger();
        // After GoToBK the frame reports a login state of -1.
        QCOMPARE(frame_->LoginState(), -1);
    }

    // Each entry of the table runs against any frame and browsing area, with no main window
    // behind them: what one trigger reached, and nothing else.
    void EntriesReachTheFrameOrTheArea() {
        // A recording frame, a recording area and a fresh session stand in for the window. The
        // inner block destroys this CMainActions before the notifier is reset below.
        test::RecordingFrame frame;
        RecordingArea area;
        GameSession session;
        CLoginHandler login(frame, *settings_, session, *data_);
        {
            CMainActions actions(frame, area, login, {}, *settings_, session, *data_);
            const std::string order = "http://" + Hosts().orderSite;
            // Each expected string is a prefix. zayav2's address goes on with a random fraction,
            // and bkfun1's with the rnd value, so only their start is fixed.
            const std::pair<const char*, std::string> rows[] = {
                {ActionId::kCloseActiveTab, "area CloseActiveTab"},
                {ActionId::kCloseInfoTabs, "area CloseInfoTabs"},
                {ActionId::kCloseAllTabs, "area CloseAllTabs"},
                {ActionId::kNewTab, "area NewTab"},
                {ActionId::kLockTab, "area LockActiveTab"},
                {ActionId::kForumsPanel, "area ShowForumsPanel"},
                {"actFavoritesShow", "area ShowLinksPanel"},
                {ActionId::kHealers, "area open " + order + "/l_t_f.php?page=1"},
                {"wMin", "frame MinimizeApp"},
                {"wMax", "frame MaximizeWindow"},
                {"wRest", "frame RestoreApp"},
                {"qvExit", "frame RequestExit"},
                {ActionId::kZoom150, "frame zoom 150"},
                {"BKBack", "frame script top.returned();"},
                {"zayav2", "frame open 0 zayavka.pl?level=dgv&"},  // then the random fraction
                {"inv5", "frame open 0 main.pl?skills=1&"},
                {"bkfun1", "frame open 0 main.pl?changepsw=1&rnd="},
                {"navClan", "frame open 8 /clans.pl?"},
            };
            for (const auto& [name, expected] : rows) {
                // Every recorder is emptied first, so reached lists only what this trigger caused.
                area.calls.clear();
                frame.windowCalls.clear();
                frame.zooms.clear();
                frame.scripts.clear();
                frame.addresses.clear();
                QAction* action = actions.Action(name);
                QVERIFY2(action, name);
                action->trigger();
                std::vector<std::string> reached;
                for (const std::string& c : area.calls) reached.push_back("area " + c);
                for (const std::string& c : frame.windowCalls) reached.push_back("frame " + c);
                for (int z : frame.zooms) reached.push_back("frame zoom " + std::to_string(z));
                for (const std::string& c : frame.scripts) reached.push_back("frame script " + c);
                // Each opened address comes with its mode. Example: inv5 gives "frame open 0
                // main.pl?skills=1&…".
                for (const auto& [address, mode] : frame.addresses)
                    reached.push_back("frame open " + std::to_string(mode) + " " + address);
                // Exactly one effect is allowed. A second call on either side, or none, fails.
                QVERIFY2(reached.size() == 1, name);
                // rfind with position 0 is a starts-with test against the expected prefix.
                QVERIFY2(reached[0].rfind(expected, 0) == 0, qPrintable(QString::fromStdString(reached[0])));
            }
        }
        // The real frame's quick-use menus hear the inventory again.
        SetQuickMenuNotifier(&frame_->MainActions()->QuickUse());
    }

    void DisplayTogglesStoreTheirSetting() {
        QAction* images = actions_->Action(QStringLiteral("htmImage"));
        QVERIFY(images->isCheckable());
        // Toggling twice leaves the setting as it was. If it started checked, the first trigger
        // stores 0 and the second stores 1.
        const bool was = images->isChecked();
        images->trigger();
        QCOMPARE(settings_->showImages, was ? 0 : 1);
        images->trigger();
        QCOMPARE(settings_->showImages, was ? 1 : 0);
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::ActionsTest)

#include "ActionsTest.moc"
