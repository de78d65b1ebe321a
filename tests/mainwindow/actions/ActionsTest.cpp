// The main window's action list and menus, on a real frame with data of its own.
#include <QAction>
#include <QToolBar>
#include <QMouseEvent>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QJsonDocument>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <iterator>
#include <QTest>

#include "battles/CBattleTemplates.h"
#include "browser/CBrowserProfile.h"
#include "browser/CExternalDispatch.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "chat/CChatHandler.h"
#include "core/CLocalizer.h"
#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/CLoginHandler.h"
#include "mainwindow/IBrowsingArea.h"
#include "mainwindow/actions/ActionIds.h"
#include "mainwindow/actions/CActionTable.h"
#include "mainwindow/actions/CCharacterMenu.h"
#include "mainwindow/actions/CFindBar.h"
#include "mainwindow/actions/CHelpPage.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/actions/CMenuLayout.h"
#include "mainwindow/actions/CQuickUseMenus.h"
#include "mainwindow/tabs/CTabBar.h"
#include "pages/PageEffectsApply.h"
#include "windows/WindowRegistry.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "common/BrowserEval.h"
#include "common/TestRegistry.h"

namespace qv {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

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

struct Expect {
    const char* name;
    const char* caption;
    const char* key;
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

QStringList MenuTitles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* a : bar->actions()) titles << a->text();
    return titles;
}

// A game page in the main browser with a frame called "main" whose form submissions are
// recorded instead of sent: what the frame posts into a named frame goes through such a form.
const char kRecordingPage[] =
    "<html><body><script>window.qvPosts=[];window.qvChat=[];"
    "HTMLFormElement.prototype.submit=function(){var r={action:this.action,target:this.target,fields:[]};"
    "for(var i=0;i<this.elements.length;i++)r.fields.push([this.elements[i].name,this.elements[i].value]);"
    "qvPosts.push(r);};"
    "window.QV={addChat:function(line){qvChat.push(line);},addSys:function(){}};"
    "</script><iframe name=\"main\"></iframe></body></html>";

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using test::Eval;

// [[name, value], ...] as the recorded form had them.
QList<QStringList> Fields(const QVariant& post) {
    QList<QStringList> out;
    for (const QVariant& f : post.toMap().value(QStringLiteral("fields")).toList()) {
        const QVariantList pair = f.toList();
        out << QStringList{pair.value(0).toString(), pair.value(1).toString()};
    }
    return out;
}

QStringList ItemTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions())
        if (a->isVisible()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// A browsing area that records what it was asked to do.
class RecordingArea : public IBrowsingArea {
public:
    CTabBar* Tabs() const override { return nullptr; }
    TWBrowser* ActiveBrowser() const override { return nullptr; }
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
    std::vector<std::string> calls;
};

}  // namespace

class ActionsTest : public QObject {
    Q_OBJECT

    test::TempDir dir_;
    std::unique_ptr<TMyRegistry> settings_;
    std::unique_ptr<TQV> data_;
    std::unique_ptr<CProgramObjects> objects_;  // outlives the frame
    std::unique_ptr<TMainFrm> frame_;
    CMainActions* actions_ = nullptr;

    void AddUser(pugi::xml_node users, const char* login) {
        pugi::xml_node u = users.append_child("user");
        u.append_attribute("login").set_value(login);
        u.append_attribute("password").set_value("x");
    }
    pugi::xml_node List(pugi::xml_node user, const char* name,
                        std::initializer_list<std::initializer_list<std::pair<const char*, const char*>>> items) {
        pugi::xml_node list = user.append_child(name);
        for (const auto& attrs : items) {
            pugi::xml_node item = list.append_child("item");
            for (const auto& [k, v] : attrs) item.append_attribute(k).set_value(v);
        }
        return list;
    }

private slots:
    void initTestCase() {
        settings_ = std::make_unique<TMyRegistry>(dir_.path(), true, false);
        CResource resources(QV_RESOURCES_DIR);
        data_ = std::make_unique<TQV>(*settings_, resources, false);
        pugi::xml_node users = TQV::Section(data_->usersDocument, "users");
        AddUser(users, "Ветерок");
        AddUser(users, "Сова");
        users.remove_attribute("active");
        users.append_attribute("active").set_value(1);
        objects_ = std::make_unique<CProgramObjects>(*settings_, *data_);
        frame_ = std::make_unique<TMainFrm>(*settings_, *data_, *objects_);
        actions_ = frame_->MainActions();
        QVERIFY(actions_);
        frame_->Frame().SettingsChanged();
    }
    void cleanupTestCase() {
        frame_.reset();
        objects_.reset();
        data_.reset();
        settings_.reset();
    }

    void ActionsKeepTheStoredOrder() {
        const QList<QAction*>& list = actions_->Actions();
        const int designed = static_cast<int>(std::size(kStoredOrder));
        QVERIFY(list.size() > designed);
        for (int i = 0; i < designed; ++i) QCOMPARE(list[i]->objectName(), QString::fromLatin1(kStoredOrder[i]));
        QCOMPARE(static_cast<int>(CActionTable::Designed().size()), designed);
        // The first action made at run time follows at once: the cast-set editor's item.
        QCOMPARE(list[designed]->objectName(), QStringLiteral("castSetEdit"));
        QCOMPARE(list[designed + 1]->objectName(), QStringLiteral("battleDiary"));
        QCOMPARE(list[designed + 2]->objectName(), QStringLiteral("navigator"));
        // Each designed name once.
        QSet<QString> names;
        for (int i = 0; i < designed; ++i) names.insert(list[i]->objectName());
        QCOMPARE(names.size(), designed);
    }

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
            QCOMPARE(a->text(), U(e.caption));
            QCOMPARE(a->shortcut(), QKeySequence(U(e.key)));
            QString path = U(e.menu);
            QMenu* m = nullptr;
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
        QVERIFY(ItemTexts(requests).contains(QStringLiteral("Физические (&1 на 1)...")));
        // The developer's script window is hidden for a player.
        QVERIFY(!actions_->Action(QStringLiteral("vShowMemo"))->isVisible());
        QVERIFY(!actions_->Action(QStringLiteral("vPanel"))->isVisible());
    }

    // F1 opens the help page of the page library; its hot-key table is the action list's keys
    // (made from the table when the page opens), and it names this run's data folder.
    void HelpShowsTheKeysOfTheActions() {
        frame_->setWindowState(Qt::WindowNoState);
        frame_->show();
        frame_->resize(1100, 820);
        actions_->Action(QStringLiteral("help"))->trigger();
        TWBrowser* help = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            for (TWBrowser* b : frame_->findChildren<TWBrowser*>())
                if (b->Page()->url().toString() == QLatin1String(CHelpPage::Address())) help = b;
            return help != nullptr;
        }, 10000));
        QCOMPARE(frame_->ActiveBrowser(), help);  // asked for, so brought to the front
        QWebEnginePage* page = help->Page();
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
            shown << cells.mid(0, 2);
        }
        // What the menus really have: every visible action with a key, in the list's order.
        QList<QStringList> expected;
        for (const ActionSpec& spec : CActionTable::Designed()) {
            QAction* a = actions_->Action(QString::fromLatin1(spec.name));
            QVERIFY(a);
            if (a->shortcut().isEmpty() || !a->isVisible()) continue;
            expected << QStringList{a->shortcut().toString(QKeySequence::PortableText), U(spec.caption).trimmed()};
        }
        QVERIFY(expected.size() >= 30);  // the table has a few dozen keys
        QCOMPARE(shown, expected);
        QCOMPARE(Eval(page, QStringLiteral("document.getElementById('datafolder').textContent")).toString(),
                 QString::fromStdString(settings_->programFolder));
        QVERIFY(Eval(page, QStringLiteral("document.title")).toString().contains(QStringLiteral("Справка")));
        test::SaveScreenshot(*frame_, QStringLiteral("help_page"));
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
        const auto page = [](const char* title) {
            return QStringLiteral("data:text/html,<title>%1</title><p>cat dog cat</p><p>cat</p>").arg(U(title));
        };
        frame_->show();  // the find bar shows only in a shown window
        TWBrowser* b = frame_->OpenInNewWindow(page("one"));
        QVERIFY(b && b != frame_->MainBrowser());
        frame_->Tabs()->Activate(frame_->Tabs()->IndexOf(b));
        QCOMPARE(frame_->ActiveBrowser(), b);
        QTRY_COMPARE_WITH_TIMEOUT(b->LocationName(), QStringLiteral("one"), 30000);
        QSignalSpy moved(b, &TWBrowser::AddressChanged);
        b->Navigate(page("two"));
        QTRY_COMPARE_WITH_TIMEOUT(b->LocationName(), QStringLiteral("two"), 30000);
        QVERIFY(!moved.isEmpty());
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
        bar->Search(false);
        QTRY_COMPARE(bar->Result()->text(), QStringLiteral("  1 из 3"));
        bar->Search(false);
        QTRY_COMPARE(bar->Result()->text(), QStringLiteral("  2 из 3"));
        bar->Search(true);
        QTRY_COMPARE(bar->Result()->text(), QStringLiteral("  1 из 3"));
        bar->Input()->setText(QStringLiteral("mouse"));
        bar->Search(false);
        QTRY_COMPARE(bar->Result()->text(), QStringLiteral("  Не найдено"));
        bar->hide();

        // Saving: a web archive for ".mhtml", else the page with a folder of its parts.
        for (const QString& name : {QStringLiteral("saved.mhtml"), QStringLiteral("saved.html")}) {
            const QString path = QString::fromStdString(dir_.path()) + QStringLiteral("/") + name;
            b->SavePage(path);
            QByteArray saved;
            QTRY_VERIFY_WITH_TIMEOUT((saved = ReadFile(path)).contains("cat dog cat"), 30000);
            QCOMPARE(saved.contains("MIME-Version"), name.endsWith(QStringLiteral(".mhtml")));
        }

        // A favourite is added with the tab's address and title.
        std::vector<WindowArgs> links;
        Windows().Register("TLinksFrm", [] { return new QWidget(); }, [&links](QWidget&, WindowArgs& args) {
            links.push_back(args);
            return true;
        });
        actions_->Action(QStringLiteral("actFavoritesAdd"))->trigger();
        QCOMPARE(links.size(), size_t(1));
        QCOMPARE(links[0]["title"], std::string("two"));
        QCOMPARE(QString::fromStdString(links[0]["add"]), b->LocationAddress());

        QVERIFY(frame_->Tabs()->CloseTab(frame_->Tabs()->IndexOf(b)));
        frame_->Tabs()->Activate(0);
    }

    void LoginMenuListsTheAccounts() {
        QMenu* quick = actions_->Menus().SlotMenu("@accounts");
        QVERIFY(quick);
        QCOMPARE(quick->title(), QStringLiteral("Быстрый вход"));
        QCOMPARE(ItemTexts(quick), (QStringList{QStringLiteral("Ветерок"), QStringLiteral("Сова"), QStringLiteral("-"),
                                                QStringLiteral("Редактировать ...")}));
        QVERIFY(!quick->actions()[0]->isChecked());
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
                 (QStringList{QStringLiteral("&На весь экран"), QStringLiteral("-"), QStringLiteral("Выйти из БК и программы")}));
        QCOMPARE(ItemTexts(actions_->Menus().ChatMenu()), (QStringList{QStringLiteral("Авто-чат"), QStringLiteral("-"),
                                                               QStringLiteral("Включить ..."), QStringLiteral("Отключить ...")}));
        QVERIFY(!actions_->Menus().ChatMenu()->actions()[3]->isEnabled());
        // The quick-phrase keys and F3 are a list of their own.
        QCOMPARE(actions_->KeyActions().size(), 21);
        QCOMPARE(actions_->KeyActions()[0]->shortcut(), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0)));
        QCOMPARE(actions_->KeyActions()[1]->shortcut(), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_0)));
        QCOMPARE(actions_->KeyActions().last()->shortcut(), QKeySequence(Qt::Key_F3));
    }

    void QuickUseMenusFillFromTheCurrentUser() {
        for (const char* m : {"Поединки", "Комплекты", "Эликсиры", "Магия", "Приёмы", "Животное"})
            QVERIFY2(!actions_->Menus().Menu(U(m))->menuAction()->isVisible(), m);
        pugi::xml_node user = TQV::Section(data_->usersDocument, "users").first_child();
        List(user, "complects", {{{"caption", "Боевой"}, {"id", "1001"}}, {{"caption", "Мирный"}, {"id", "1002"}}});
        List(user, "priems", {});
        List(user, "elixirs", {{{"img", "str"}, {"name", "Эликсир силы (x5)"}, {"durability", "1/3"}},
                               {{"img", "str"}, {"name", "Эликсир силы (x5)"}, {"durability", "2/3"}}});
        List(user, "magic", {{{"img", "fire"}, {"name", "Огненный шар"}, {"durability", "0/10"}, {"action", "2"}, {"param1", "t"}}});
        List(user, "stuff", {{{"img", "key"}, {"name", "Ключ"}, {"durability", "0/1"}}});
        List(user, "PetFoods", {{{"href", "/main.pl?pet=1&eat=pet&id=5"}}});
        data_->currentUser = user;
        actions_->CharacterEntered();

        QCOMPARE(ItemTexts(actions_->Menus().Menu(QStringLiteral("Комплекты"))),
                 (QStringList{QStringLiteral("Боевой"), QStringLiteral("Мирный"), QStringLiteral("-"),
                              QStringLiteral("Снять всё ...")}));
        QVERIFY(actions_->Menus().Menu(QStringLiteral("Комплекты"))->menuAction()->isVisible());
        QVERIFY(actions_->Menus().Menu(QStringLiteral("Поединки"))->menuAction()->isVisible());
        QVERIFY(!actions_->Menus().Menu(QStringLiteral("Приёмы"))->menuAction()->isVisible());  // no trick sets
        QCOMPARE(ItemTexts(actions_->Menus().Menu(QStringLiteral("Эликсиры"))).first(), QStringLiteral("Эликсир силы  (глотков 15)"));
        QMenu* magic = actions_->Menus().Menu(QStringLiteral("Магия"));
        QVERIFY(magic->menuAction()->isVisible());
        const QList<QAction*> spells = magic->actions();
        QCOMPARE(spells[0]->text(), QStringLiteral("Огненный шар (кастов 10)"));
        QVERIFY(spells[0]->isEnabled());
        QCOMPARE(spells[1]->text(), QStringLiteral("Ключ (кастов 1)"));
        QVERIFY(!spells[1]->isEnabled());  // no action attribute
        QVERIFY(user.child("magicComplect"));  // made for the cast-set editor
        QVERIFY(actions_->Menus().Menu(QStringLiteral("Животное"))->menuAction()->isVisible());
        // Run-time items join the action list after the designed ones.
        QVERIFY(actions_->Actions().contains(spells[0]));

        // A second entry rebuilds instead of adding.
        actions_->CharacterEntered();
        QCOMPARE(ItemTexts(actions_->Menus().Menu(QStringLiteral("Эликсиры"))).size(), 1);

        frame_->show();
        QMenu* menu = actions_->Menus().Menu(QStringLiteral("Эликсиры"));
        menu->popup(frame_->mapToGlobal(QPoint(200, 20)));
        QTest::qWait(100);
        test::SaveScreenshot(*menu, QStringLiteral("menu_elixirs"));
        menu->hide();
        QMenu* file = actions_->Menus().Menu(QStringLiteral("Файл"));
        file->popup(frame_->mapToGlobal(QPoint(0, 20)));
        QTest::qWait(100);
        test::SaveScreenshot(*file, QStringLiteral("menu_file"));
        file->hide();
        test::SaveScreenshot(*frame_, QStringLiteral("frame_menubar"));
    }

    // The main browser shows the recording page (cleared when it is already there).
    bool ShowRecordingPage() {
        QWebEnginePage* page = frame_->MainBrowser()->Page();
        if (Eval(page, QStringLiteral("typeof window.qvPosts")).toString() == QStringLiteral("object"))
            return Eval(page, QStringLiteral("qvPosts=[];qvChat=[];true")).toBool();
        QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
        page->setHtml(QString::fromLatin1(kRecordingPage),
                      QUrl(QStringLiteral("http://capital.%1/").arg(U(Hosts().Domain1().c_str()))));
        return loaded.wait(30000) && Eval(page, QStringLiteral("typeof window.qvPosts")).toString() == QStringLiteral("object");
    }
    // The posts recorded once count of them arrived (a further round trip lets any later one in).
    QVariantList WaitPosts(int count) {
        QWebEnginePage* page = frame_->MainBrowser()->Page();
        (void)QTest::qWaitFor([&] { return Eval(page, QStringLiteral("qvPosts.length")).toInt() >= count; }, 10000);
        return Eval(page, QStringLiteral("qvPosts")).toList();
    }
    QString GameHostAddress(const char* path) const {
        return QStringLiteral("http://capital.%1%2").arg(U(Hosts().Domain1().c_str()), U(path));
    }

    void BattleTemplateItemsPostTheirRequest() {
        CBattleTemplates templates(TQV::Section(data_->usersDocument, "battleShablons"));
        BattleTemplate group;
        group.caption = "Группа на вечер";
        group.type = BattleTemplate::kGroup;
        group.startTime = 1;    // 600 s
        group.TimeOut = 2;      // 3 min
        group.myTeamLevel = 1;
        group.myTeamCount = 3;
        group.TeamLevel = 7;    // past the list: 99
        group.TeamCount = 4;
        group.comment = "Бой до конца";
        group.Kulak = true;
        BattleTemplate chaos;
        chaos.caption = "Хаос";
        chaos.type = BattleTemplate::kChaotic;
        chaos.TimeOut = 4;
        chaos.myTeamLevel = 2;  // level 6
        chaos.nLogin = 1;
        chaos.Invisible = true;
        templates.Add(group);
        templates.Add(chaos);
        actions_->SettingsChanged();

        // The stored templates sit between the request submenu and the fixed items.
        QMenu* battles = actions_->Menus().Menu(QStringLiteral("Поединки"));
        QCOMPARE(ItemTexts(battles),
                 (QStringList{QStringLiteral("Заявки"), QStringLiteral("-"), QStringLiteral("Группа на вечер"), QStringLiteral("Хаос"),
                              QStringLiteral("-"), actions_->Action(QStringLiteral("Action14"))->text(), QStringLiteral("Настройка"),
                              QStringLiteral("Дневник поединков")}));
        QAction* groupItem = battles->actions()[2];
        QAction* chaosItem = battles->actions()[3];
        QCOMPARE(groupItem->property("category").toString(), QStringLiteral("Поединки"));
        QVERIFY(actions_->Actions().contains(groupItem));

        QVERIFY(ShowRecordingPage());
        settings_->cityName = "capital";
        settings_->sd4 = "d4711";
        settings_->mainFrameName.clear();
        groupItem->trigger();  // the game's frameset is not known yet: nothing is posted
        settings_->mainFrameName = "main";
        groupItem->trigger();
        chaosItem->trigger();
        const QVariantList posts = WaitPosts(2);
        QCOMPARE(posts.size(), 2);
        for (const QVariant& post : posts) {
            QCOMPARE(post.toMap().value(QStringLiteral("action")).toString(), GameHostAddress("/zayavka.pl"));
            QCOMPARE(post.toMap().value(QStringLiteral("target")).toString(), QStringLiteral("main"));
        }
        using F = QStringList;
        QCOMPARE(Fields(posts[0]),
                 (QList<F>{F{"level", "group"}, F{"my_id", "d4711"}, F{"timeout", "3"}, F{"startime", "600"},
                           F{"nlogin1", "3"}, F{"levellogin1", "1"}, F{"nlogin2", "4"}, F{"levellogin2", "99"}, F{"k", "1"},
                           F{"cmt", QStringLiteral("Бой до конца")}, F{"open", QStringLiteral("Начнем месилово! :)")}}));
        QCOMPARE(Fields(posts[1]),
                 (QList<F>{F{"level", "haos"}, F{"my_id", "d4711"}, F{"startime2", "300"}, F{"timeout", "5"},
                           F{"levellogin1", "6"}, F{"k", "0"}, F{"nlogin", "1"}, F{"mut_hidden", "on"},
                           F{"open", QStringLiteral("Подать заявку")}, F{"cmt", ""}, F{"all", "0"}}));

        // Removing a template removes its item.
        templates.Remove(0);
        actions_->SettingsChanged();
        QCOMPARE(ItemTexts(battles).mid(2, 2), (QStringList{QStringLiteral("Хаос"), QStringLiteral("-")}));
        templates.Remove(0);
        actions_->SettingsChanged();
    }

    void CharacterMenuPopup() {
        CChatHandler* chat = frame_->Chat();
        const std::string self = Cp1251::FromUtf8("Ветерок"), other = Cp1251::FromUtf8("Сова");
        settings_->characterName = self;
        settings_->sd4 = "d4711";
        settings_->mainFrameName = "main";
        chat->menuChatText = Cp1251::FromUtf8("[Сова] привет");
        const QString info = U(LangText(548).c_str()) + QStringLiteral("Сова");
        const QStringList common = {info, QStringLiteral("Анализ поединков ..."), QStringLiteral("-"),
                                    QStringLiteral("Магический каст..."), QStringLiteral("Передача предметов ..."),
                                    QStringLiteral("-"), QStringLiteral("В контакты ..."), QStringLiteral("В игнор ..."),
                                    QStringLiteral("БК в игнор"), QStringLiteral("-"), QStringLiteral("Копировать ..."),
                                    QStringLiteral("-"), QStringLiteral("Рейтинг торговца ...")};
        const QStringList first = {QStringLiteral("Общее сообщение ..."), QStringLiteral("Приват ..."),
                                   QStringLiteral("Отдельная вкладка ...")};
        const QStringList durations = {QStringLiteral("15 мин"), QStringLiteral("30 мин"), QStringLiteral("1 час"),
                                       QStringLiteral("2 часа"), QStringLiteral("3 часа"), QStringLiteral("6 часов"),
                                       QStringLiteral("12 часов"), QStringLiteral("Сутки")};
        auto submenu = [](QMenu* popup, const QString& title) -> QMenu* {
            for (QAction* a : popup->actions())
                if (a->menu() && a->text() == title) return a->menu();
            return nullptr;
        };

        struct Case {
            const char* what;
            bool moderator;
            bool atSelf;
        };
        const Case cases[] = {{"player", false, false}, {"moderator", true, false}, {"moderator at self", true, true}};
        for (const Case& c : cases) {
            ModeratorFlags flags;
            flags.moderator = c.moderator;
            flags.lightModerator = c.moderator;
            chat->moderator = flags;
            chat->menuTarget = c.atSelf ? self : other;
            std::unique_ptr<QMenu> popup(actions_->CharacterMenus().Build(chat->BuildMenu(), *chat, frame_.get()));
            QStringList expected = first;
            if (c.moderator)
                expected << QStringLiteral("-") << QStringLiteral("Молчанка") << QStringLiteral("-") << QStringLiteral("Форумка")
                         << QStringLiteral("-") << QStringLiteral("Авто-пост в топик ZID");
            expected << QStringLiteral("-") << common;
            if (c.atSelf) expected.replaceInStrings(QStringLiteral("Сова"), QStringLiteral("Ветерок"));
            QCOMPARE(ItemTexts(popup.get()), expected);
            for (const QString& title : {QStringLiteral("Молчанка"), QStringLiteral("Форумка")}) {
                QMenu* sub = submenu(popup.get(), title);
                QCOMPARE(sub != nullptr, c.moderator);
                if (!sub) continue;
                QCOMPARE(ItemTexts(sub), durations);
                QCOMPARE(sub->isEnabled(), !c.atSelf);  // no silence for oneself
            }
        }

        // A duration item posts the silence to the moderator's page: its minutes by position.
        struct Silence {
            const char* submenu;
            int item;
            bool light;
            const char* field;
            const char* minutes;
            const char* page;
        };
        const Silence silences[] = {{"Форумка", 1, true, "fsilence", "30", "/light.pl?qvpost=1"},
                                    {"Молчанка", 7, false, "silence", "1440", "/dark.pl?qvpost=1"}};
        QVERIFY(ShowRecordingPage());
        chat->menuTarget = other;
        for (const Silence& sc : silences) {
            ModeratorFlags flags;
            flags.moderator = true;
            flags.lightModerator = sc.light;
            flags.darkModerator = !sc.light;
            chat->moderator = flags;
            std::unique_ptr<QMenu> popup(actions_->CharacterMenus().Build(chat->BuildMenu(), *chat, frame_.get()));
            submenu(popup.get(), U(sc.submenu))->actions()[sc.item]->trigger();
        }
        const QVariantList posts = WaitPosts(2);
        QCOMPARE(posts.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QString action = posts[i].toMap().value(QStringLiteral("action")).toString();
            QVERIFY2(action.startsWith(GameHostAddress("/")) && action.endsWith(U(silences[i].page)), qPrintable(action));
            QCOMPARE(Fields(posts[i]), (QList<QStringList>{{U(silences[i].field), QStringLiteral("Сова")},
                                                           {QStringLiteral("time"), U(silences[i].minutes)},
                                                           {QStringLiteral("sd4"), QStringLiteral("d4711")}}));
        }

        // Battle analysis hands the name to the log analyser; the trade rating looks the name up
        // and says in the chat how that went (offline here: the loading error line).
        WindowArgs analyzerArgs;
        Windows().Register("TLogAnalyzerFrm", [] { return new QWidget(); }, [&](QWidget&, WindowArgs& args) {
            analyzerArgs = args;
            return true;
        });
        chat->moderator = {};
        std::unique_ptr<QMenu> popup(actions_->CharacterMenus().Build(chat->BuildMenu(), *chat, frame_.get()));
        QAction* analysis = nullptr;
        QAction* rating = nullptr;
        for (QAction* a : popup->actions()) {
            if (a->text() == QStringLiteral("Анализ поединков ...")) analysis = a;
            if (a->text() == QStringLiteral("Рейтинг торговца ...")) rating = a;
        }
        QVERIFY(analysis && rating);
        analysis->trigger();
        QCOMPARE(QString::fromStdString(analyzerArgs["login"]), QStringLiteral("Сова"));
        rating->trigger();
        QWebEnginePage* page = frame_->MainBrowser()->Page();
        QVERIFY(QTest::qWaitFor([&] { return Eval(page, QStringLiteral("qvChat.length")).toInt() == 1; }, 30000));
        QVERIFY2(Eval(page, QStringLiteral("qvChat[0]")).toString().contains(QStringLiteral("Ошибка при загрузке")),
                 qPrintable(Eval(page, QStringLiteral("qvChat[0]")).toString()));

        // The moderator's popup as a player sees it.
        ModeratorFlags flags;
        flags.moderator = flags.lightModerator = true;
        chat->moderator = flags;
        frame_->show();
        QMenu* shown = actions_->CharacterMenus().Build(chat->BuildMenu(), *chat, frame_.get());
        shown->popup(frame_->mapToGlobal(QPoint(100, 60)));
        QTest::qWait(100);
        test::SaveScreenshot(*shown, QStringLiteral("character_menu_moderator"));
        QMenu* silenceMenu = submenu(shown, QStringLiteral("Молчанка"));
        silenceMenu->popup(shown->mapToGlobal(QPoint(shown->width(), 40)));
        QTest::qWait(100);
        test::SaveScreenshot(*silenceMenu, QStringLiteral("character_menu_silence"));
        silenceMenu->hide();
        shown->close();  // deletes itself
        chat->moderator = {};
    }

    void ModeratorMenuOnlyForModerators() {
        auto hasModerator = [&] { return MenuTitles(frame_->menuBar()).contains(QStringLiteral("Модератор")); };
        actions_->CharacterEntered();
        QVERIFY(!hasModerator());
        QVERIFY(!frame_->Chat()->moderator.moderator);

        PageEffects light;
        light.alignValue = 1.5;
        ApplyPageEffects(light, {}, nullptr);
        actions_->CharacterEntered();
        actions_->CharacterEntered();  // added once
        const QStringList titles = MenuTitles(frame_->menuBar());
        QCOMPARE(titles.count(QStringLiteral("Модератор")), 1);
        QCOMPARE(titles.indexOf(QStringLiteral("Модератор")), CMenuLayout::kModeratorPosition);
        QVERIFY(frame_->Chat()->moderator.lightModerator);
        QCOMPARE(ItemTexts(actions_->Menus().Menu(QStringLiteral("Модератор")) ? actions_->Menus().Menu(QStringLiteral("Модератор"))
                                                                          : frame_->menuBar()->findChild<QMenu*>(QStringLiteral("Модератор"))),
                 (QStringList{QStringLiteral("ОПЧ: Нубы"), QStringLiteral("ОПЧ: Сортировка по зодиакам"),
                              QStringLiteral("Авто-Интерпол"), QStringLiteral("-"), QStringLiteral("Копировать ИСП в буфер"),
                              QStringLiteral("-"), QStringLiteral("Настройки")}));
        PageEffects none;
        none.alignValue = 0;
        ApplyPageEffects(none, {}, nullptr);
    }

    void NavigatorHearsThePageSayMoveOn() {
        QAction* navigator = actions_->Action(QStringLiteral("navigator"));
        QVERIFY(navigator);
        QCOMPARE(navigator->property("category").toString(), QStringLiteral("Навигация"));
        QMenu* menu = actions_->Menus().Menu(QStringLiteral("Навигация"));
        QCOMPARE(ItemTexts(menu).mid(0, 3), (QStringList{QStringLiteral("Вернуться..."), navigator->text(), QStringLiteral("-")}));

        std::vector<WindowArgs> opened;
        Windows().Register("TnavFrm", [] { return new QWidget(); }, [&opened](QWidget&, WindowArgs& args) {
            opened.push_back(args);
            return true;
        });
        ExtCall call;
        CExternalDispatch& external = frame_->MainBrowser()->External();
        QVERIFY(external.Invoke("QVMoveAllow", {}, call));
        QVERIFY(opened.empty());  // no navigator yet: the page's call goes nowhere

        navigator->trigger();
        QCOMPARE(opened.size(), size_t(1));
        QVERIFY(!opened[0].count("move"));
        QVERIFY(external.Invoke("QVMoveAllow", {}, call));
        QCOMPARE(opened.size(), size_t(2));
        QCOMPARE(opened[1]["move"], std::string("1"));
    }

    void MissingWindowsSaySo() {
        actions_->lastMessage.clear();
        actions_->Action(QStringLiteral("chatSpecial"))->trigger();  // no chat windows in this test
        QVERIFY2(actions_->lastMessage.contains(QStringLiteral("TFlashListForm")), qPrintable(actions_->lastMessage));
        QVERIFY(actions_->lastMessage.contains(QStringLiteral("недоступно")));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("actionMessage")) w->close();
    }

    // Commands that used to do the wrong thing or nothing.
    void CommandsDoWhatTheirCaptionSays() {
        // "Свойства Интернет ..." opens the settings on "Настройки интернета" (page 7).
        std::vector<WindowArgs> settingsOpened;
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
            if (z.percent == 150) actions_->Action(QStringLiteral("Action24"))->trigger();
            else frame_->Frame().SetZoom(z.percent);
            QCOMPARE(settings_->zoom, z.percent);
            for (const char* name : {"Action26", "Action25", "Action24", "Action23", "Action22", "Action21", "Action20"}) {
                QAction* a = actions_->Action(QString::fromLatin1(name));
                QVERIFY(a->isCheckable());
                QCOMPARE(a->isChecked(), z.checked && std::string(z.checked) == name);
            }
        }
        frame_->Frame().SetZoom(100);

        // Exchangers without a deployment address are not offered.
        for (const char* name : {"exchange0", "exchange1", "exchange2", "exchange3", "exchange4"}) {
            QVERIFY2(!actions_->Action(QString::fromLatin1(name))->isVisible(), name);
            QVERIFY2(!actions_->Action(QString::fromLatin1(name))->isEnabled(), name);
        }

        // A double click on the action tool bar asks for its customisation; the bar, still
        // without buttons, does not show up as an empty strip.
        QToolBar* bar = frame_->ActionToolBar();
        QVERIFY(!bar->isVisibleTo(frame_.get()));
        actions_->lastMessage.clear();
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(bar, &dbl);
        QVERIFY2(actions_->lastMessage.contains(QStringLiteral("TToolBarCustomize")), qPrintable(actions_->lastMessage));
        QVERIFY(!bar->isVisibleTo(frame_.get()));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("actionMessage")) w->close();

        // "Переход на стартовую страницу" drops a pending login.
        actions_->Action(QStringLiteral("GoToBK"))->trigger();
        QCOMPARE(frame_->LoginState(), -1);
    }

    // Each entry of the table runs against any frame and browsing area, with no main window
    // behind them: what one trigger reached, and nothing else.
    void EntriesReachTheFrameOrTheArea() {
        test::RecordingFrame frame;
        RecordingArea area;
        CLoginHandler login(frame, *settings_, *data_);
        {
            CMainActions actions(frame, area, login, {}, *settings_, *data_);
            const std::string order = "http://" + Hosts().orderSite;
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
                for (const auto& [address, mode] : frame.addresses)
                    reached.push_back("frame open " + std::to_string(mode) + " " + address);
                QVERIFY2(reached.size() == 1, name);
                QVERIFY2(reached[0].rfind(expected, 0) == 0, qPrintable(QString::fromStdString(reached[0])));
            }
        }
        // The real frame's quick-use menus hear the inventory again.
        SetQuickMenuNotifier(&frame_->MainActions()->QuickUse());
    }

    void DisplayTogglesStoreTheirSetting() {
        QAction* images = actions_->Action(QStringLiteral("htmImage"));
        QVERIFY(images->isCheckable());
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
