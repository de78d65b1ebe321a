// The main window's action list and menus, on a real frame with data of its own.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <iterator>
#include <QTest>

#include "browser/CBrowserProfile.h"
#include "chat/CChatHandler.h"
#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/actions/CActionTable.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMenuLayout.h"
#include "pages/PageEffectsApply.h"
#include "windows/common/WindowTestUtil.h"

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

// One row of kExpected: an action's object name, its expected caption, its shortcut in portable
// key-sequence text, and the path that must be the object name of the QMenu holding it.
struct Expect {
    const char* name;
    const char* caption;
    const char* key;
    // Slash-separated; the first segment is a menu-bar title and also the action's expected
    // "category" property, e.g. "Поединки/Заявки" gives the category "Поединки".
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
    {"helpLib", "Энциклопедия", "Alt+F1", "?"},
    {"helpAbout", "О программе ...", "Ctrl+F1", "?"},
};

// Returns the texts of the bar's top-level actions, which are the menu titles in bar order, so a
// test can compare the whole sequence or search it for one title.
QStringList MenuTitles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* a : bar->actions()) titles << a->text();
    return titles;
}

// Reduces a menu to what a user sees: hidden actions are dropped and each separator becomes "-",
// so expected lists can spell out where separators fall; texts keep any mnemonic ampersand as set
// on the action.
QStringList ItemTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions())
        if (a->isVisible()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

}  // namespace

// Qt Test runs these private slots in declaration order on one frame built in initTestCase, so
// later slots rely on what earlier ones leave behind, such as the current user set in
// QuickUseMenusFillFromTheCurrentUser and the menus CharacterEntered has rebuilt.
class ActionsTest : public QObject {
    Q_OBJECT

    test::TempDir dir_;
    // Declared before data_ and frame_, which are constructed from it, so that members are also
    // destroyed in the reverse order.
    std::unique_ptr<TMyRegistry> settings_;
    std::unique_ptr<TQV> data_;
    std::unique_ptr<TMainFrm> frame_;
    // Obtained from frame_ in initTestCase; this class never deletes it.
    CMainActions* actions_ = nullptr;

    // Appends a user element with the given login and a fixed password; the logins become the
    // quick-login entries checked in LoginMenuListsTheAccounts, in the order they are added.
    void AddUser(pugi::xml_node users, const char* login) {
        pugi::xml_node u = users.append_child("user");
        u.append_attribute("login").set_value(login);
        u.append_attribute("password").set_value("x");
    }
    // Appends a child element called name under user and, for each inner list, one item element
    // carrying those attributes in order; an empty list, as used for "priems", still creates the
    // element, only with no items.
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
    // Settings live in a temporary directory and data is loaded from the resource directory; both
    // accounts are added before the frame is built, so its menus see them from the start.
    void initTestCase() {
        settings_ = std::make_unique<TMyRegistry>(dir_.path(), true, false);
        CResource resources(QV_RESOURCES_DIR);
        data_ = std::make_unique<TQV>(*settings_, resources, false);
        pugi::xml_node users = TQV::Section(data_->usersDocument, "users");
        AddUser(users, "Ветерок");
        AddUser(users, "Сова");
        // Removing before appending leaves a single "active" attribute, with value 1, even when
        // the loaded section already had one; LoginMenuListsTheAccounts expects the item at index
        // 1, the second account, to be checked.
        users.remove_attribute("active");
        users.append_attribute("active").set_value(1);
        frame_ = std::make_unique<TMainFrm>(*settings_, *data_);
        actions_ = frame_->MainActions();
        QVERIFY(actions_);
        frame_->SettingsChanged();
    }
    // Releases the frame, then the data, then the settings, the reverse of construction, since the
    // frame was built from both and the data from the settings.
    void cleanupTestCase() {
        frame_.reset();
        data_.reset();
        settings_.reset();
    }

    // Saved tool bars refer to positions, so the designed actions must open Actions() in exactly
    // the kStoredOrder sequence; the list must be longer because actions made at run time are
    // appended after them.
    void ActionsKeepTheStoredOrder() {
        const QList<QAction*>& list = actions_->Actions();
        // std::size yields the element count of the array at compile time.
        const int designed = static_cast<int>(std::size(kStoredOrder));
        QVERIFY(list.size() > designed);
        for (int i = 0; i < designed; ++i) QCOMPARE(list[i]->objectName(), QString::fromLatin1(kStoredOrder[i]));
        // Ties the action table to the stored order, so an entry added to only one of them fails
        // here.
        QCOMPARE(static_cast<int>(CActionTable::Designed().size()), designed);
        // The first action made at run time follows at once: the cast-set editor's item.
        QCOMPARE(list[designed]->objectName(), QStringLiteral("castSetEdit"));
        // Each designed name once.
        QSet<QString> names;
        // The set drops repeats, so a size equal to designed shows that no name occurs twice,
        // which the position check alone would not catch if kStoredOrder repeated a name.
        for (int i = 0; i < designed; ++i) names.insert(list[i]->objectName());
        QCOMPARE(names.size(), designed);
    }

    // The bar's titles must match CMenuLayout::Menus() item for item, and the first and last
    // titles pin down both ends of that layout.
    void MenuBarHasTheMenusInOrder() {
        QStringList expected;
        for (const char* m : CMenuLayout::Menus()) expected << U(m);
        QCOMPARE(MenuTitles(frame_->menuBar()), expected);
        QCOMPARE(expected.first(), QStringLiteral("Файл"));
        QCOMPARE(expected.last(), QStringLiteral("?"));
    }

    // For each row the action must exist, carry the exact caption and shortcut, and appear in the
    // menu whose object name is the row's path, either as itself or as a separate item whose
    // object name is its own name plus "Item".
    void EveryActionHasItsCaptionKeyAndMenu() {
        for (const Expect& e : kExpected) {
            QAction* a = actions_->Action(QString::fromLatin1(e.name));
            QVERIFY2(a, e.name);
            QCOMPARE(a->text(), U(e.caption));
            QCOMPARE(a->shortcut(), QKeySequence(U(e.key)));
            QString path = U(e.menu);
            QMenu* m = nullptr;
            // findChildren searches recursively by default, so nested submenus such as
            // "Навигация/Функции клуба" are found too; if several match, the last one wins.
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
        // Unlike the action caption compared above, the item text keeps its mnemonic ampersand.
        QVERIFY(ItemTexts(requests).contains(QStringLiteral("Физические (&1 на 1)...")));
        // The developer's script window is hidden for a player.
        QVERIFY(!actions_->Action(QStringLiteral("vShowMemo"))->isVisible());
        QVERIFY(!actions_->Action(QStringLiteral("vPanel"))->isVisible());
        QVERIFY(!actions_->Action(QStringLiteral("setPlugins"))->isVisible());
    }

    // The "@accounts" slot menu lists one entry per login in document order, then a separator,
    // then the redUsers item.
    void LoginMenuListsTheAccounts() {
        QMenu* quick = actions_->SlotMenu("@accounts");
        QVERIFY(quick);
        QCOMPARE(quick->title(), QStringLiteral("Быстрый вход"));
        QCOMPARE(ItemTexts(quick), (QStringList{QStringLiteral("Ветерок"), QStringLiteral("Сова"), QStringLiteral("-"),
                                                QStringLiteral("Редактировать ...")}));
        // The check marks follow the users section's "active" value of 1 set in initTestCase: the
        // first account is unchecked and the second is checked.
        QVERIFY(!quick->actions()[0]->isChecked());
        QVERIFY(quick->actions()[1]->isChecked());  // the active account
        QVERIFY(actions_->Action(QStringLiteral("LoginAction"))->isEnabled());
    }

    // Compares the tab, tray and chat popups item by item, separators included.
    void PopupMenusOfTheFrame() {
        QCOMPARE(ItemTexts(actions_->TabMenu()),
                 (QStringList{QStringLiteral("Новая вкладка"), QStringLiteral("-"), QStringLiteral("Блокировать активную вкладку"),
                              QStringLiteral("-"), QStringLiteral("Закрыть активную вкладку"),
                              QStringLiteral("Закрыть вкладки  с информацией о персонажах"), QStringLiteral("-"),
                              QStringLiteral("Закрыть все")}));
        QCOMPARE(ItemTexts(actions_->TrayMenu()),
                 (QStringList{QStringLiteral("&На весь экран"), QStringLiteral("-"), QStringLiteral("Выйти из БК и программы")}));
        QCOMPARE(ItemTexts(actions_->ChatMenu()), (QStringList{QStringLiteral("Авто-чат"), QStringLiteral("-"),
                                                               QStringLiteral("Включить ..."), QStringLiteral("Отключить ...")}));
        // Index 3 is "Отключить ...", which must be disabled in the start state.
        QVERIFY(!actions_->ChatMenu()->actions()[3]->isEnabled());
        // The quick-phrase keys and F3 are a list of their own.
        QCOMPARE(actions_->KeyActions().size(), 21);
        // KeypadModifier makes Ctrl with keypad 0 a different sequence from Ctrl with the main-row
        // 0.
        QCOMPARE(actions_->KeyActions()[0]->shortcut(), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0)));
        QCOMPARE(actions_->KeyActions()[1]->shortcut(), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_0)));
        QCOMPARE(actions_->KeyActions().last()->shortcut(), QKeySequence(Qt::Key_F3));
    }

    // Before any character enters, all six quick-use menus must be hidden; the slot then writes
    // lists under the first user, makes that user current and calls CharacterEntered, which must
    // fill the menus from those lists.
    void QuickUseMenusFillFromTheCurrentUser() {
        for (const char* m : {"Поединки", "Комплекты", "Эликсиры", "Магия", "Приёмы", "Животное"})
            QVERIFY2(!actions_->Menu(U(m))->menuAction()->isVisible(), m);
        pugi::xml_node user = TQV::Section(data_->usersDocument, "users").first_child();
        List(user, "complects", {{{"caption", "Боевой"}, {"id", "1001"}}, {{"caption", "Мирный"}, {"id", "1002"}}});
        List(user, "priems", {});
        // Both elixirs share an image and a name but differ in durability; after CharacterEntered
        // the Эликсиры menu holds a single item, as the count check further down confirms.
        List(user, "elixirs", {{{"img", "str"}, {"name", "Эликсир силы (x5)"}, {"durability", "1/3"}},
                               {{"img", "str"}, {"name", "Эликсир силы (x5)"}, {"durability", "2/3"}}});
        // This magic item has an "action" attribute and ends up enabled, while the "stuff" item
        // below appears in the same Магия menu disabled because it has none.
        List(user, "magic", {{{"img", "fire"}, {"name", "Огненный шар"}, {"durability", "0/10"}, {"action", "2"}, {"param1", "t"}}});
        List(user, "stuff", {{{"img", "key"}, {"name", "Ключ"}, {"durability", "0/1"}}});
        List(user, "PetFoods", {{{"href", "/main.pl?pet=1&eat=pet&id=5"}}});
        data_->currentUser = user;
        actions_->CharacterEntered();

        QCOMPARE(ItemTexts(actions_->Menu(QStringLiteral("Комплекты"))),
                 (QStringList{QStringLiteral("Боевой"), QStringLiteral("Мирный"), QStringLiteral("-"),
                              QStringLiteral("Снять всё ...")}));
        QVERIFY(actions_->Menu(QStringLiteral("Комплекты"))->menuAction()->isVisible());
        QVERIFY(actions_->Menu(QStringLiteral("Поединки"))->menuAction()->isVisible());
        // The "priems" element exists but has no items, so Приёмы stays hidden.
        QVERIFY(!actions_->Menu(QStringLiteral("Приёмы"))->menuAction()->isVisible());  // no trick sets
        QCOMPARE(ItemTexts(actions_->Menu(QStringLiteral("Эликсиры"))).first(), QStringLiteral("Эликсир силы  (глотков 15)"));
        QMenu* magic = actions_->Menu(QStringLiteral("Магия"));
        QVERIFY(magic->menuAction()->isVisible());
        const QList<QAction*> spells = magic->actions();
        QCOMPARE(spells[0]->text(), QStringLiteral("Огненный шар (кастов 10)"));
        QVERIFY(spells[0]->isEnabled());
        QCOMPARE(spells[1]->text(), QStringLiteral("Ключ (кастов 1)"));
        QVERIFY(!spells[1]->isEnabled());  // no action attribute
        // CharacterEntered must create this child under the user for the cast-set editor.
        QVERIFY(user.child("magicComplect"));  // made for the cast-set editor
        QVERIFY(actions_->Menu(QStringLiteral("Животное"))->menuAction()->isVisible());
        // Run-time items join the action list after the designed ones.
        QVERIFY(actions_->Actions().contains(spells[0]));

        // A second entry rebuilds instead of adding.
        actions_->CharacterEntered();
        QCOMPARE(ItemTexts(actions_->Menu(QStringLiteral("Эликсиры"))).size(), 1);

        // The frame is shown so that popups can be placed relative to it; each menu is popped up,
        // given 100 ms to appear, captured and hidden again, so no open popup carries over into
        // the slots that follow.
        frame_->show();
        QMenu* menu = actions_->Menu(QStringLiteral("Эликсиры"));
        menu->popup(frame_->mapToGlobal(QPoint(200, 20)));
        QTest::qWait(100);
        test::SaveScreenshot(*menu, QStringLiteral("menu_elixirs"));
        menu->hide();
        QMenu* file = actions_->Menu(QStringLiteral("Файл"));
        file->popup(frame_->mapToGlobal(QPoint(0, 20)));
        QTest::qWait(100);
        test::SaveScreenshot(*file, QStringLiteral("menu_file"));
        file->hide();
        test::SaveScreenshot(*frame_, QStringLiteral("frame_menubar"));
    }

    // With the settings from initTestCase, entering gives no moderator menu and no moderator flag
    // in the chat handler.
    void ModeratorMenuOnlyForModerators() {
        auto hasModerator = [&] { return MenuTitles(frame_->menuBar()).contains(QStringLiteral("Модератор")); };
        actions_->CharacterEntered();
        QVERIFY(!hasModerator());
        QVERIFY(!frame_->Chat()->moderator.moderator);

        // Page effects with alignValue 1.5 must set lightModerator; entering twice afterwards must
        // still leave exactly one "Модератор" title, at CMenuLayout::kModeratorPosition.
        PageEffects light;
        light.alignValue = 1.5;
        ApplyPageEffects(light, {}, nullptr);
        actions_->CharacterEntered();
        actions_->CharacterEntered();  // added once
        const QStringList titles = MenuTitles(frame_->menuBar());
        QCOMPARE(titles.count(QStringLiteral("Модератор")), 1);
        QCOMPARE(titles.indexOf(QStringLiteral("Модератор")), CMenuLayout::kModeratorPosition);
        QVERIFY(frame_->Chat()->moderator.lightModerator);
        // Looks the menu up through Menu() and, if that returns null, falls back to a child of the
        // bar with the object name "Модератор".
        QCOMPARE(ItemTexts(actions_->Menu(QStringLiteral("Модератор")) ? actions_->Menu(QStringLiteral("Модератор"))
                                                                          : frame_->menuBar()->findChild<QMenu*>(QStringLiteral("Модератор"))),
                 (QStringList{QStringLiteral("ОПЧ: Нубы"), QStringLiteral("ОПЧ: Сортировка по зодиакам"),
                              QStringLiteral("Авто-Интерпол"), QStringLiteral("-"), QStringLiteral("Копировать ИСП в буфер"),
                              QStringLiteral("-"), QStringLiteral("Настройки")}));
        // Applies effects again with alignValue 0 after the checks, replacing the 1.5 effects for
        // the slots that follow.
        PageEffects none;
        none.alignValue = 0;
        ApplyPageEffects(none, {}, nullptr);
    }

    // lastMessage is cleared first so that only this trigger can satisfy the checks: with no chat
    // window, chatSpecial must report "TFlashListForm" as unavailable, and any message window
    // named "actionMessage" is then closed.
    void MissingWindowsSaySo() {
        actions_->lastMessage.clear();
        actions_->Action(QStringLiteral("chatSpecial"))->trigger();  // no chat windows in this test
        QVERIFY2(actions_->lastMessage.contains(QStringLiteral("TFlashListForm")), qPrintable(actions_->lastMessage));
        QVERIFY(actions_->lastMessage.contains(QStringLiteral("недоступно")));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("actionMessage")) w->close();
    }

    // htmImage is checkable, and each trigger must flip showImages between 0 and 1 according to
    // the check state it started from; triggering twice restores the original setting.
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

// AA_ShareOpenGLContexts must be set before QApplication is constructed; quitting on the last
// closed window is turned off so that closing menus, message windows or the frame does not end the
// run.
int main(int argc, char** argv) {
    qv::CBrowserProfile::RegisterSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    qv::ActionsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ActionsTest.moc"
