// The settings dialog over real settings and data: every control writes its setting, the
// account and sort-rule editors, the host and port rules, the password change, screenshots.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "core/CAccountList.h"
#include "core/COptionTable.h"
#include "core/CProgramPassword.h"
#include "core/CSettingsAfterClose.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/settings/CAccountsBox.h"
#include "windows/settings/CSettingBinder.h"
#include "windows/settings/CSettingsBattlePage.h"
#include "windows/settings/CSettingsMainPage.h"
#include "windows/settings/CSettingsOnlinePage.h"
#include "windows/settings/CSortRulesBox.h"
#include "windows/settings/CZoneWeightBox.h"
#include "windows/settings/SettingsTestEnv.h"
#include "windows/settings/TMainSettings.h"
#include "windows/settings/TuPasswC.h"
#include "common/TestRegistry.h"

using namespace qv;
using test::FindByText;

namespace {
using Getter = std::function<int(const TMyRegistry&)>;
// One checkbox caption with a getter that reads the bound setting as an int.
struct CheckRow {
    const char* text;
    Getter get;
};
// Builds a getter lambda for a settings member, cast to int so that bool and int fields compare
// the same way.
#define FIELD(f) [](const TMyRegistry& s) { return static_cast<int>(s.f); }
// Each caption must match the checkbox text exactly, leading spaces included, since FindByText
// compares whole strings.
const CheckRow kChecks[] = {
    {"Шифровать пароли", FIELD(encodePasswords)},
    {" Автоматически разворачивать окно (после перезапуска)", FIELD(open)},
    {" Прямой вход в БК", FIELD(directEnter)},
    {"Системные сообщения", FIELD(system)},
    {"Адресованные мне", FIELD(private_)},
    {"Всплывающие подсказки при получении личных сообщений", FIELD(popup)},
    {"Подсветка клан приватов", FIELD(HiliteKlanPrivate)},
    {"Сохранять логи чата в файл", FIELD(SaveChatLogs)},
    {"Создавать отдельные вкладки приватов", FIELD(newOnPrivate)},
    {"Очищать содержимое вкладки при закрытии", FIELD(clearOnClose)},
    {"Использовать подтверждение при закрытии вкладки", FIELD(TabClearConfirm)},
    {"Сортировка списка онлайн", FIELD(sortEnabled)},
    {"Автоматически обновлять", FIELD(autoUpdate)},
    {"Использовать Z-окно (Требуется перезапуск программы)", FIELD(zwEnabled)},
    {"Поверх остальных окон", FIELD(zwTop)},
    {"Открывать ссылки в новом окне", FIELD(zwNew)},
    {"При закрытии окна закрывать все окна", FIELD(zwClose)},
    {"Использовать встроенную энциклопедию вещей", FIELD(Info2)},
    {"Активировать при навигации", FIELD(TabActivate)},
    {"При навигация с адресной строки, открывать в новой вкладке", FIELD(TabNew)},
    {"Закрыть программу паролем", FIELD(Secure1)},
    {"Запрашивать пароль при выходе из системного лотка", FIELD(Secure2)},
    {"Гарантированное попадание", FIELD(guarant)},
    {"Всплывающее сообщение при начале поединка", FIELD(reminder)},
    {"Показывать карту этажа", FIELD(showmap)},
    {"Использовать прокси", FIELD(proxyEnabled)},
    {"Разрешить кэширование", FIELD(cacheEnabled)},
    {"Изображения", FIELD(showImages)},
    {"Видео", FIELD(showVideos)},
    {"Звук", FIELD(playSounds)},
    {"Анимация", FIELD(playAnimations)},
    {"Использовать избранное ИЕ", FIELD(UseStandardFavo)},
    {"Добавить в просмотр информации о персонаже", FIELD(showinf)},
    {"Добавить в список пользователей", FIELD(showchat)},
    {"Автоматически входить при запуске", FIELD(AutoEnter)},
};
}  // namespace

// Each slot builds its own settings environment and dialog, so no slot sees changes made by
// another.
class TMainSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Nine pages are listed; Prepare(n) makes page n current, and choosing a list row switches the
    // stack to the same index.
    void pageListHasNineNodesAndShowsTheAskedPage() {
        test::SettingsTestEnv env;
        TMainSettings dialog(env.context);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройки Quovant"));
        QCOMPARE(dialog.PageList()->count(), 9);
        QCOMPARE(dialog.PageList()->item(0)->text(), QStringLiteral("Основные"));
        QCOMPARE(dialog.PageList()->item(6)->text(), QStringLiteral("Настройки интернета"));
        QCOMPARE(dialog.PageList()->item(8)->text(), QStringLiteral("www.orvane-order.org"));
        dialog.Prepare(7);
        QCOMPARE(dialog.CurrentPage(), 7);
        dialog.PageList()->setCurrentRow(2);
        QCOMPARE(dialog.Pages()->currentIndex(), 2);
        dialog.Prepare(1);
        QCOMPARE(dialog.CurrentPage(), 1);
    }

    // Each checkbox is found by caption, must start out matching its setting, and is then flipped.
    // Only the dialog's edited copy changes until AfterClose copies the edits into the program's
    // settings.
    void everyCheckBoxWritesItsSetting() {
        test::SettingsTestEnv env;
        TMainSettings dialog(env.context);
        dialog.Prepare(1);
        std::vector<int> before;
        for (const CheckRow& row : kChecks) {
            QCheckBox* box = FindByText<QCheckBox>(dialog, QString::fromUtf8(row.text));
            QVERIFY2(box, row.text);
            QCOMPARE(box->isChecked(), row.get(env.settings) != 0);
            before.push_back(row.get(env.settings));
            box->setChecked(!box->isChecked());
            // The copy changes at once, the program's settings only when the dialog closes.
            QCOMPARE(row.get(dialog.Edited()), before.back() != 0 ? 0 : 1);
            QCOMPARE(row.get(env.settings), before.back());
        }
        // AfterClose writes the edited copy into the real settings and notifies the frame.
        dialog.AfterClose();
        for (size_t i = 0; i < std::size(kChecks); ++i)
            QVERIFY2(row(i).get(env.settings) == (before[i] != 0 ? 0 : 1), kChecks[i].text);
        // The frame is notified once, not once per change.
        QCOMPARE(env.frame.accountsChanged, 1);
    }

    // Sets radios, combos, spin boxes, sliders and text fields, then checks the stored values
    // after AfterClose, including the trimming of host, login and password.
    void choicesSpinsSlidersAndTextsWriteTheirSettings() {
        test::SettingsTestEnv env;
        TMainSettings dialog(env.context);
        dialog.Prepare(1);
        FindByText<QRadioButton>(dialog, QStringLiteral("В системном лотке и панели задач"))->setChecked(true);
        FindByText<QRadioButton>(dialog, QStringLiteral("Скрыть программу"))->setChecked(true);
        const std::pair<const char*, int> combos[] = {{"Скорость обновления", 1}, {"Громкость звука", 2}, {"Заходить в город", 2}};
        for (const auto& [name, index] : combos) {
            QComboBox* box = FindByText<QComboBox>(dialog, QString::fromUtf8(name));
            QVERIFY2(box && box->count() > index, name);
            box->setCurrentIndex(index);
            // QComboBox emits activated only on user interaction, so the test emits it by hand to
            // stand for a user's pick.
            emit box->activated(index);
        }
        FindByText<QSpinBox>(dialog, QStringLiteral("Прозрачность окна, %"))->setValue(60);
        FindByText<QSlider>(dialog, QStringLiteral("Значок программы"))->setValue(4);
        FindByText<QLineEdit>(dialog, QStringLiteral("Название программы"))->setText(QStringLiteral("Блокнот"));
        // The spaces around the host are trimmed on close.
        FindByText<QLineEdit>(dialog, QStringLiteral("Хост"))->setText(QStringLiteral("  proxy.example.org "));
        FindByText<QLineEdit>(dialog, QStringLiteral("Порт"))->setText(QStringLiteral("3128"));
        // A folder that does not exist yet, below the test's own (closing the dialog applies it).
        const std::string cache = env.settings.programFolder + "no-such-cache";
        FindByText<QLineEdit>(dialog, QStringLiteral("Директория кэша"))->setText(QString::fromStdString(cache));
        // Page 8 holds the login and password fields, which are also trimmed.
        QWidget* order = dialog.Pages()->widget(8);
        FindByText<QLineEdit>(*order, QStringLiteral("Логин"))->setText(QStringLiteral(" Магистр "));
        FindByText<QLineEdit>(*order, QStringLiteral("Пароль"))->setText(QStringLiteral(" тайна "));
        // Strike zone 0 becomes s1 and block zone 4 becomes b5; strike zone 1, left untouched,
        // keeps s2 at 50.
        dialog.BattlePage()->Strike()->Slider(0)->setValue(10);
        dialog.BattlePage()->Block()->Slider(4)->setValue(90);
        dialog.AfterClose();

        const TMyRegistry& s = env.settings;
        QCOMPARE(s.showtry, 2);
        QCOMPARE(s.close, 0);
        QCOMPARE(s.speed, 1);
        QCOMPARE(s.sound, 2);
        QCOMPARE(s.town, 2);
        QCOMPARE(s.zwAlpha, 60);
        QCOMPARE(s.programicon, 4);
        QCOMPARE(s.progName, std::string("Блокнот"));
        QCOMPARE(s.proxyHost, std::string("proxy.example.org"));
        QCOMPARE(s.proxyPort, 3128);
        QCOMPARE(s.cacheDir, cache);
        QCOMPARE(s.Login, std::string("Магистр"));
        QCOMPARE(s.Password, std::string("тайна"));
        QCOMPARE(s.s1, 10);
        QCOMPARE(s.b5, 90);
        // Reading back the settings document shows that AfterClose also saved the changes there.
        QCOMPARE(s.s2, 50);
        // Saved into the settings document on close.
        QCOMPARE(QString::fromUtf8(env.data.usersDocument.root.child("settings").child("main").attribute("progName").value()),
                 QStringLiteral("Блокнот"));
    }

    // None of these captions, nor the window-count spin box, may appear at all.
    void optionsThatChangeNothingAreNotOffered() {
        test::SettingsTestEnv env;
        TMainSettings dialog(env.context);
        dialog.Prepare(1);
        for (const char* text : {"Сохранять логи чата при переходах", "Добавить кнопку очистки содержимого вкладки",
                                 "Стандартное отображение информации о персонаже"})
            QVERIFY2(!FindByText<QCheckBox>(dialog, QString::fromUtf8(text)), text);
        QVERIFY(!FindByText<QSpinBox>(dialog, QStringLiteral("Максимальное количество окон")));
    }

    void storedValuesOutsideTheChoicesShowTheNearest() {
        // Values a settings file may hold though no control offers them: the nearest is shown,
        // never a blank box, and the stored value stays until the player chooses.
        test::SettingsTestEnv env;
        env.settings.speed = 2;  // the stored default
        env.settings.sound = 9;
        env.settings.zwAlpha = 5;
        env.settings.showtry = 7;
        TMainSettings dialog(env.context);
        dialog.Prepare(1);
        // Speed 2 shows "Быстро", sound 9 shows "Громко", transparency 5 shows 50, and tray mode 7
        // shows the tray-and-taskbar radio.
        QCOMPARE(FindByText<QComboBox>(dialog, QStringLiteral("Скорость обновления"))->currentText(), QStringLiteral("Быстро"));
        QCOMPARE(FindByText<QComboBox>(dialog, QStringLiteral("Громкость звука"))->currentText(), QStringLiteral("Громко"));
        QCOMPARE(FindByText<QSpinBox>(dialog, QStringLiteral("Прозрачность окна, %"))->value(), 50);
        QVERIFY(FindByText<QRadioButton>(dialog, QStringLiteral("В системном лотке и панели задач"))->isChecked());
        // The edited copy still holds the stored 2 and 9, since nothing was chosen.
        QCOMPARE(dialog.Edited().speed, 2);
        QCOMPARE(dialog.Edited().sound, 9);
    }

    // For every option-table row marked afterRestart that has a non-empty caption, the caption
    // built by the binder mentions a restart.
    void optionsTakenAtTheNextStartSaySo() {
        test::SettingsTestEnv env;
        TMainSettings dialog(env.context);
        dialog.Prepare(4);
        // Its own caption already tells of the restart; the marker is not added twice.
        QVERIFY(FindByText<QCheckBox>(dialog, QStringLiteral("Использовать Z-окно (Требуется перезапуск программы)")));
        for (const COptionRow& row : COptionTable::Rows())
            if (row.afterRestart && *row.caption)
                QVERIFY2(CSettingBinder::Caption(row).contains(QStringLiteral("перезапуск")), row.key);
    }

    // The port starts at 3128; text that is not a number is stored as 8080 on close.
    void portThatIsNotANumberBecomes8080() {
        test::SettingsTestEnv env;
        env.settings.proxyPort = 3128;
        TMainSettings dialog(env.context);
        dialog.Prepare(7);
        QLineEdit* port = FindByText<QLineEdit>(dialog, QStringLiteral("Порт"));
        QCOMPARE(port->text(), QStringLiteral("3128"));
        port->setText(QStringLiteral("abc"));
        dialog.AfterClose();
        QCOMPARE(env.settings.proxyPort, 8080);
    }

    // A stored -1 shows the icon slider at 0 and is saved back as 0.
    void standardIconBecomesZero() {
        test::SettingsTestEnv env;
        env.settings.programicon = -1;
        TMainSettings dialog(env.context);
        dialog.Prepare(1);
        QCOMPARE(FindByText<QSlider>(dialog, QStringLiteral("Значок программы"))->value(), 0);
        dialog.AfterClose();
        QCOMPARE(env.settings.programicon, 0);
    }

    void selectingTheSecondAccountMakesItActive() {
        test::SettingsTestEnv env;
        // The accounts are added to the users section before the dialog is built, so the dialog
        // lists them.
        pugi::xml_node users = TQV::Section(env.data.usersDocument, "users");
        CAccountList accounts(users);
        accounts.Add("Первый", "p1");
        accounts.Add("Второй", "p2");
        accounts.Select(0);
        TMainSettings dialog(env.context);
        dialog.Prepare(1);
        CAccountsBox* box = dialog.MainPage()->Accounts();
        QCOMPARE(box->List()->count(), 2);
        QCOMPARE(box->ActiveLabel()->text(), QStringLiteral("Активный ник: Первый"));
        // The click lands on item 1's centre in the viewport, selecting the item the way a user
        // would.
        QTest::mouseClick(box->List()->viewport(), Qt::LeftButton, {},
                          box->List()->visualItemRect(box->List()->item(1)).center());
        QCOMPARE(accounts.Active(), 1);
        QCOMPARE(box->ActiveLabel()->text(), QStringLiteral("Активный ник: Второй"));
        QCOMPARE(box->NameEdit()->text(), QStringLiteral("Второй"));
        QCOMPARE(box->PasswordEdit()->text(), QStringLiteral("p2"));
        QCOMPARE(box->PasswordEdit()->echoMode(), QLineEdit::Password);
        // Save writes the fields into the active account; Add appends one as typed.
        box->NameEdit()->setText(QStringLiteral("Второй2"));
        FindByText<QPushButton>(dialog, QStringLiteral("Сохранить"))->click();
        // Save rewrote the name of account 1, the active one.
        QCOMPARE(QString::fromStdString(accounts.Login(1)), QStringLiteral("Второй2"));
        box->NameEdit()->setText(QStringLiteral("Третий"));
        box->PasswordEdit()->setText(QStringLiteral("p3"));
        FindByText<QPushButton>(dialog, QStringLiteral("Добавить"))->click();
        // Add appended a third account from the typed name and password.
        QCOMPARE(accounts.Count(), 3);
        QCOMPARE(box->List()->item(2)->text(), QStringLiteral("Третий"));
        dialog.AfterClose();
        QCOMPARE(env.frame.accountsChanged, 1);
    }

    // Removing the only account clears the list and leaves no active account; a second Remove and
    // a Save then change nothing.
    void removingTheOnlyAccountLeavesNone() {
        test::SettingsTestEnv env;
        pugi::xml_node users = TQV::Section(env.data.usersDocument, "users");
        CAccountList accounts(users);
        accounts.Add("Один", "p");
        accounts.Select(0);
        TMainSettings dialog(env.context);
        dialog.Prepare(1);
        QPushButton* remove = FindByText<QPushButton>(dialog, QStringLiteral("Удалить"));
        remove->click();
        CAccountsBox* box = dialog.MainPage()->Accounts();
        QCOMPARE(box->List()->count(), 0);
        QCOMPARE(accounts.Active(), -1);
        QCOMPARE(box->ActiveLabel()->text(), QStringLiteral("Активный ник: нет"));
        remove->click();  // nothing left: nothing happens
        FindByText<QPushButton>(dialog, QStringLiteral("Сохранить"))->click();
        QCOMPARE(accounts.Count(), 0);
    }

    // Of four rules only "По склонности" is enabled, so it alone starts applied. ">>" moves the
    // other three after it, which gives positions 0 for it and 1, 2 and 3 for the rest in document
    // order.
    void applyAllWithOneAppliedGivesPositionsInOrder() {
        test::SettingsTestEnv env;
        pugi::xml_node settings = TQV::Section(env.data.usersDocument, "settings");
        settings.remove_child("OnlineList");
        pugi::xml_node list = settings.append_child("OnlineList");
        const char* xml[][2] = {{"По имени", "False"}, {"По склонности", "True"}, {"По клану", "False"}, {"По уровню", "False"}};
        for (const auto& r : xml) {
            pugi::xml_node item = list.append_child("item");
            item.append_attribute("caption").set_value(r[0]);
            item.append_attribute("enabled").set_value(r[1]);
            item.append_attribute("position").set_value(0);
            item.append_attribute("order").set_value(0);
        }
        TMainSettings dialog(env.context);
        dialog.Prepare(3);
        CSortRulesBox* rules = dialog.OnlinePage()->Rules();
        QCOMPARE(rules->AvailableList()->topLevelItemCount(), 3);
        QCOMPARE(rules->AppliedList()->topLevelItemCount(), 1);
        // Button 0 is enabled while some rules are available; after ">>" it and button 1 are
        // disabled, and button 2 is enabled.
        QVERIFY(rules->Button(0)->isEnabled());
        rules->Button(1)->click();  // >>
        QCOMPARE(rules->AvailableList()->topLevelItemCount(), 0);
        QVERIFY(!rules->Button(0)->isEnabled() && !rules->Button(1)->isEnabled());
        QVERIFY(rules->Button(2)->isEnabled());
        QCOMPARE(rules->AppliedList()->topLevelItem(1)->text(1), QStringLiteral("По убыванию"));
        // A click on an applied rule toggles its order.
        QTreeWidget* applied = rules->AppliedList();
        test::SaveScreenshot(dialog, QStringLiteral("settings_page_3_sort_rules"));
        // The click is on row 3, the level rule, whose order flips from descending to ascending.
        QTest::mouseClick(applied->viewport(), Qt::LeftButton, {}, applied->visualItemRect(applied->topLevelItem(3)).center());
        QCOMPARE(applied->topLevelItem(3)->text(1), QStringLiteral("По возрастанию"));
        // The positions are read from the XML after the dialog is hidden.
        dialog.hide();
        std::vector<std::pair<QString, int>> positions;
        for (pugi::xml_node item : list.children("item"))
            positions.emplace_back(QString::fromUtf8(item.attribute("caption").value()), item.attribute("position").as_int());
        const std::vector<std::pair<QString, int>> expected = {
            {QStringLiteral("По имени"), 1}, {QStringLiteral("По склонности"), 0}, {QStringLiteral("По клану"), 2},
            {QStringLiteral("По уровню"), 3}};
        QCOMPARE(positions, expected);
        // The fourth item, the one toggled above, now has order 1.
        QCOMPARE(list.child("item").next_sibling().next_sibling().next_sibling().attribute("order").as_int(), 1);
    }

    void shortHostLinesAreDroppedAndTheRestTrimmed() {
        test::SettingsTestEnv env;
        TMainSettings dialog(env.context);
        dialog.Prepare(7);
        QPlainTextEdit* hosts = FindByText<QPlainTextEdit>(dialog, QStringLiteral("Блокировка хостов"));
        // "ab" is dropped, "abcd" is kept with its spaces trimmed, and the host line stays as it
        // is.
        hosts->setPlainText(QStringLiteral("  ab  \n  abcd  \nads.example.org"));
        dialog.AfterClose();
        pugi::xml_node settings = env.data.usersDocument.root.child("settings");
        QCOMPARE(CSettingsAfterClose::BlockedHostsText(settings), std::string("abcd\nads.example.org"));
        // And back into the text area the next time.
        dialog.Prepare(7);
        QCOMPARE(hosts->toPlainText(), QStringLiteral("abcd\nads.example.org"));
        // The chat tab scripts ran, in order.
        QCOMPARE(env.frame.scripts.size(), size_t(3));
        QCOMPARE(QString::fromStdString(env.frame.scripts[0]), QStringLiteral("if(top.QV)top.QV.ChatTabs.clearTabOnClose=true;"));
    }

    // "Сменить пароль" and the tray-exit checkbox follow the close-password checkbox. The password
    // change then stores a hash that does not contain the plain password.
    void securityControlsFollowTheSwitchAndChangeStoresAHash() {
        test::SettingsTestEnv env;
        TMainSettings dialog(env.context);
        dialog.Prepare(4);
        QCheckBox* secure1 = FindByText<QCheckBox>(dialog, QStringLiteral("Закрыть программу паролем"));
        QPushButton* change = FindByText<QPushButton>(dialog, QStringLiteral("Сменить пароль"));
        QCheckBox* secure2 = FindByText<QCheckBox>(dialog, QStringLiteral("Запрашивать пароль при выходе из системного лотка"));
        QVERIFY(!change->isEnabled() && !secure2->isEnabled());
        secure1->setChecked(true);
        QVERIFY(change->isEnabled() && secure2->isEnabled());
        dialog.show();
        // The zero-delay timer fires inside the event loop that change->click() enters, so the
        // password dialog already exists when it is filled in and confirmed.
        QTimer::singleShot(0, [&dialog] {
            TuPasswC* c = dialog.PasswordChange();
            QVERIFY(c);
            c->NameEdit()->setText(QStringLiteral("Хозяин"));
            c->PasswordEdit()->setText(QStringLiteral("пароль"));
            c->RepeatEdit()->setText(QStringLiteral("пароль"));
            test::SaveScreenshot(*c, QStringLiteral("password_change"));
            c->OkButton()->click();
        });
        change->click();
        CProgramPassword store(env.data.usersDocument.root.child("settings"));
        QVERIFY(store.IsSet());
        QVERIFY(store.Check("Хозяин", "пароль"));
        QVERIFY(store.StoredHash().find("пароль") == std::string::npos);
    }

    void screenshotsOfEveryPage() {
        test::SettingsTestEnv env;
        CAccountList accounts(TQV::Section(env.data.usersDocument, "users"));
        accounts.Add("Воин", "x");
        accounts.Add("Маг", "y");
        accounts.Select(1);
        TMainSettings dialog(env.context);
        dialog.Prepare(1);
        dialog.resize(dialog.sizeHint());
        // Pages are numbered 1 through kPages here, each shown and saved to a file that must
        // exist.
        for (int page = 1; page <= TMainSettings::kPages; ++page) {
            dialog.ShowPage(page);
            const QString path = test::SaveScreenshot(dialog, QStringLiteral("settings_page_%1").arg(page));
            QVERIFY(QFile::exists(path));
        }
    }

private:
    // Gives the table's row i to the loop that checks values after close.
    static const CheckRow& row(size_t i) { return kChecks[i]; }
};

QV_TEST_CLASS(TMainSettingsTest)
#include "TMainSettingsTest.moc"
