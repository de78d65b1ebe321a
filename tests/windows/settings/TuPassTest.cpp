// The program password: the dialogs' rules, the loop with its message, and the restore lock as
// the frame opens it through the registry.
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "core/CProgramPassword.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowRegistry.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/settings/SettingsTestEnv.h"
#include "windows/settings/TuPass.h"
#include "windows/settings/TuPasswC.h"
#include "common/TestRegistry.h"

using namespace qv;

namespace {
// Answers the next modal TuPass/TuPasswC once the event loop runs.
template <class F>
void WhenModal(F answer) {
    // Tests the program password: TuPasswC, which sets a name and password, and TuPass, whose Ask
    // loop shows an error through showError after a wrong answer and repeats until it gets a right
    // one or a cancel. They also check the tray placement and the registry's "TuPass" entry, which
    // the frame uses on restore and which weighs Secure1, Secure2 and any password stored in
    // CProgramPassword. WhenModal queues a zero-delay timer that picks up the active modal widget
    // once the dialog's loop is running.
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        // A failing QVERIFY inside the lambda only returns from the lambda; the test function
        // keeps running.
        QVERIFY(modal);
        answer(modal);
    });
}
}  // namespace

class TuPassTest : public QObject {
    Q_OBJECT
private slots:
    void changeDialogEnablesOkByItsRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<bool>("enabled");
        // OK is enabled only with a non-empty name and equal password and repeat, both empty
        // included.
        QTest::newRow("name, two empty") << "a" << "" << "" << true;
        QTest::newRow("name, equal") << "a" << "x" << "x" << true;
        QTest::newRow("name, differing") << "a" << "x" << "y" << false;
        QTest::newRow("no name, equal") << "" << "x" << "x" << false;
        QTest::newRow("no name, empty") << "" << "" << "" << false;
    }
    void changeDialogEnablesOkByItsRule() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(bool, enabled);
        test::SettingsTestEnv env;
        TuPasswC dialog;
        // OK starts disabled and Cancel is the default button, before anything is typed.
        QVERIFY(!dialog.OkButton()->isEnabled());
        QVERIFY(dialog.CancelButton()->isDefault());
        QTest::keyClicks(dialog.NameEdit(), name);
        QTest::keyClicks(dialog.PasswordEdit(), password);
        QTest::keyClicks(dialog.RepeatEdit(), repeat);
        QCOMPARE(dialog.OkButton()->isEnabled(), enabled);
    }

    void changeDialogTextsAndScreenshot() {
        test::SettingsTestEnv env;
        TuPasswC dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Новая учётная запись"));
        QCOMPARE(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.RepeatEdit()->accessibleName(), QStringLiteral("Повтор пароля:"));
        dialog.NameEdit()->setText(QStringLiteral("Хозяин"));
        test::SaveScreenshot(dialog, QStringLiteral("password_change_dialog"));
    }

    void wrongAnswerLoopsWithTheMessageUntilRight() {
        test::SettingsTestEnv env;
        pugi::xml_node settings = TQV::Section(env.data.usersDocument, "settings");
        CProgramPassword store(settings);
        QVERIFY(store.Set("Хозяин", "верный"));
        TuPass dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Учётная запись"));
        QVERIFY(dialog.CancelButton()->isDefault());
        QStringList messages;
        // The message goes to this list, so no message box blocks the test.
        dialog.showError = [&messages](QWidget*, const QString& text) { messages << text; };
        // Answers each time the dialog shows: first wrong, then right.
        int round = 0;
        // A repeating timer is used because Ask shows the dialog again after a wrong answer;
        // answering only while the password field is empty keeps each showing from being answered
        // twice.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            if (!dialog.isVisible() || !dialog.PasswordEdit()->text().isEmpty()) return;
            dialog.NameEdit()->setText(QStringLiteral("Хозяин"));
            dialog.PasswordEdit()->setText(++round == 1 ? QStringLiteral("неверный") : QStringLiteral("верный"));
            dialog.OkButton()->click();
        });
        poll.start();
        // Ask returns 1 on the right answer; round == 2 shows one retry, and there is exactly one
        // message.
        QCOMPARE(dialog.Ask(store), 1);
        QCOMPARE(round, 2);
        QCOMPARE(messages, QStringList{QStringLiteral("Неверное имя или пароль.\r\nУкажите правильные данные.")});
    }

    void cancelAndEnterEndTheLoopWithMinusOne() {
        test::SettingsTestEnv env;
        CProgramPassword store(TQV::Section(env.data.usersDocument, "settings"));
        QVERIFY(store.Set("a", "b"));
        TuPass dialog;
        // Any call to showError fails the test, since a cancel must show no message.
        dialog.showError = [](QWidget*, const QString&) { QFAIL("no message on cancel"); };
        QTimer::singleShot(0, [&] { dialog.CancelButton()->click(); });
        QCOMPARE(dialog.Ask(store), -1);
        QVERIFY(!dialog.isVisible());
        // Enter presses the default button, which is cancel.
        QTimer::singleShot(0, [&] {
            dialog.NameEdit()->setText(QStringLiteral("a"));
            dialog.PasswordEdit()->setText(QStringLiteral("b"));
            // Return activates the default Cancel button even with right credentials typed, so Ask
            // again gives -1.
            QTest::keyClick(dialog.PasswordEdit(), Qt::Key_Return);
        });
        QCOMPARE(dialog.Ask(store), -1);
    }

    void fromTrayItSitsAtTheWorkAreaCornerWithoutBanner() {
        test::SettingsTestEnv env;
        TuPass designed;
        test::SaveScreenshot(designed, QStringLiteral("password_dialog"));
        TuPass dialog;
        // From the tray the banner is hidden and the frame's right and bottom edges meet the
        // available work area, with no more height than the normal dialog.
        dialog.SetFromTray(true);
        test::SaveScreenshot(dialog, QStringLiteral("password_dialog_tray"));
        QVERIFY(!dialog.Banner()->isVisible());
        const QRect area = dialog.screen()->availableGeometry();
        QCOMPARE(dialog.frameGeometry().right(), area.right());
        QCOMPARE(dialog.frameGeometry().bottom(), area.bottom());
        QVERIFY(dialog.height() <= designed.height());
    }

    // The registry's "TuPass": what the frame calls when restoring from the tray.
    void restoreLockThroughTheRegistry() {
        test::SettingsTestEnv env;
        WindowRegistry registry;
        RegisterSettingsWindows(registry, env.context);
        // Not armed (Secure1 only): nothing is asked.
        env.settings.Secure1 = 1;
        env.settings.Secure2 = 0;
        QVERIFY(registry.Open("TuPass"));
        QVERIFY(!registry.Existing("TuPass") || !registry.Existing("TuPass")->isVisible());

        // Armed with no password yet: the first restore asks for one to be set and restores.
        env.settings.Secure2 = 1;
        // Armed with no stored password, Open shows TuPasswC; its OK saves the name and password,
        // which a fresh CProgramPassword then checks.
        WhenModal([](QWidget* modal) {
            auto* change = qobject_cast<TuPasswC*>(modal);
            QVERIFY(change);
            change->NameEdit()->setText(QStringLiteral("Я"));
            change->PasswordEdit()->setText(QStringLiteral("123"));
            change->RepeatEdit()->setText(QStringLiteral("123"));
            change->OkButton()->click();
        });
        QVERIFY(registry.Open("TuPass"));
        CProgramPassword store(env.data.usersDocument.root.child("settings"));
        QVERIFY(store.Check("Я", "123"));

        // Now armed with a password: a second request while the dialog is open is ignored;
        // cancel keeps the window hidden (false).
        bool second = true;
        WhenModal([&](QWidget* modal) {
            auto* pass = qobject_cast<TuPass*>(modal);
            QVERIFY(pass);
            QVERIFY(pass->FromTray());
            // Opening "TuPass" again while the dialog is modal returns false without showing a
            // second dialog.
            second = registry.Open("TuPass");
            pass->CancelButton()->click();
        });
        // Cancelling the password dialog makes Open return false, so the window stays hidden.
        QVERIFY(!registry.Open("TuPass"));
        QVERIFY(!second);

        // The right answer restores.
        WhenModal([](QWidget* modal) {
            auto* pass = qobject_cast<TuPass*>(modal);
            pass->NameEdit()->setText(QStringLiteral("Я"));
            pass->PasswordEdit()->setText(QStringLiteral("123"));
            pass->OkButton()->click();
        });
        // The right name and password make Open return true, and the window is restored.
        QVERIFY(registry.Open("TuPass"));
        registry.Clear();
    }
};

QV_TEST_CLASS(TuPassTest)
#include "TuPassTest.moc"
