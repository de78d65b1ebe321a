// The settings dialog end to end: the real program against the demo site. An account added in
// the dialog (opened the way "Редактировать ..." opens it) appears on the start page and logs in.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QtTest>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"
#include "windows/WindowRegistry.h"
#include "windows/settings/CAccountsBox.h"
#include "windows/settings/CSettingsMainPage.h"
#include "windows/settings/TMainSettings.h"

using namespace qv;

#include "e2e/E2eSupport.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

using namespace qv::e2e;

namespace {
// The account the dialog adds; the dialog's active label is checked against it, and its CP1251
// form is compared with the session's character name.
const QString kLogin = QStringLiteral("Новичок");
}

// One client serves one test; initTestCase starts it with the single account "Old", so the account
// added in the dialog lands at row 1 and gets the login link MakeLogin(1).
class SettingsEndToEndTest : public QObject {
    Q_OBJECT

    ClientFixture client_{"e2e-settings"};

    TMainFrm* Main() const { return client_.Main(); }
    QWebEnginePage* MainPage() const { return client_.MainPage(); }
    // Returns an empty string until the start page has an element with id qvApers, so the waits
    // below keep polling rather than fail on a null element.
    QString Accounts() const {
        return Eval(MainPage(), QStringLiteral("var e=document.getElementById('qvApers');e?e.innerHTML:''")).toString();
    }

private slots:
    void initTestCase() {
        // One account, active="0" and Encoded="False" (password given as is), so the start page
        // first lists only MakeLogin(0).
        QVERIFY2(client_.Start(QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base><users active=\"0\" Encoded=\"False\"><user login=\"Old\" password=\"x\"/></users>"
                             "<settings><main close=\"1\" open=\"0\" windowX=\"10\" windowY=\"10\" windowWidth=\"1000\""
                             " windowHeight=\"700\" directEnter=\"1\"/></settings></base>")),
                 client_.Problem());
    }

    void accountAddedInTheDialogAppearsOnTheStartPageAndLogsIn() {
        QString accounts;
        // The start page has asked for its content (one account so far).
        QVERIFY2(QTest::qWaitFor([&] { return Main()->MainBrowser()->LocationAddress().contains(QStringLiteral("home.quovant")); },
                                 kPageWait),
                 qPrintable(Main()->MainBrowser()->LocationAddress() + QStringLiteral(" modal: ") +
                            (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName() +
                                                                     QApplication::activeModalWidget()->windowTitle()
                                                               : QString())));
        // The last read stays in accounts so that a timeout reports what the page actually listed.
        QVERIFY2(QTest::qWaitFor([&] { return (accounts = Accounts()).contains(QStringLiteral("MakeLogin(0)")); }, kPageWait),
                 qPrintable(accounts + QStringLiteral(" at ") + Main()->MainBrowser()->LocationAddress()));

        bool filled = false;
        // Windows().Open below runs the dialog modally and returns only when it closes, so the
        // dialog is worked from a zero-delay timer that fires inside that modal loop; a failing
        // check returns from the lambda early and leaves filled false.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TMainSettings*>(Windows().Existing("TMainSettings"));
            QVERIFY(dialog && dialog->isVisible());
            // The "page" argument "1" passed to Open selects this page of the dialog.
            QCOMPARE(dialog->CurrentPage(), 1);
            CAccountsBox* box = dialog->MainPage()->Accounts();
            box->NameEdit()->setText(kLogin);
            box->PasswordEdit()->setText(QStringLiteral("pw1"));
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Добавить")) b->click();
            // Row 0 is "Old" and row 1 the new account; clicking row 1's rectangle makes it the
            // active one.
            QCOMPARE(box->List()->count(), 2);
            QTest::mouseClick(box->List()->viewport(), Qt::LeftButton, {},
                              box->List()->visualItemRect(box->List()->item(1)).center());
            QCOMPARE(box->ActiveLabel()->text(), QStringLiteral("Активный ник: ") + kLogin);
            test::SaveScreenshot(*dialog, QStringLiteral("e2e_settings_accounts"));
            filled = true;
            // "Закрыть" ends the modal loop, which lets Windows().Open return.
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Закрыть")) b->click();
        });
        WindowArgs args{{"page", "1"}};
        QVERIFY(Windows().Open("TMainSettings", args));
        QVERIFY(filled);
        pugi::xml_node users = client_.Data().usersDocument.root.child("users");
        // The in-memory users document now names row 1 as active, matching the click in the
        // dialog.
        QCOMPARE(users.attribute("active").as_int(), 1);

        // The start page lists the new account.
        Eval(MainPage(), QStringLiteral("location.reload();true"));
        // After the reload the start page must show both the new name and its link MakeLogin(1).
        QVERIFY2(QTest::qWaitFor([&] {
            accounts = Accounts();
            return accounts.contains(kLogin) && accounts.contains(QStringLiteral("MakeLogin(1)"));
        }, kPageWait), qPrintable(accounts));

        // A click on it logs in on the demo site.
        Eval(MainPage(), QStringLiteral("document.querySelectorAll('#qvApers a')[1].click();true"));
        // The session keeps the character name as CP1251 bytes, so the expected value is converted
        // from the UTF-8 name.
        const std::string expected = Cp1251::FromUtf8(kLogin.toUtf8().toStdString());
        QVERIFY(QTest::qWaitFor([&] { return client_.Session().characterName == expected; }, kPageWait));
        // The login counts as done once the session also reports its main frame as "main".
        QVERIFY(QTest::qWaitFor([&] { return client_.Session().mainFrameName == "main"; }, kPageWait));
    }

    // Stops the client started in initTestCase.
    void cleanupTestCase() { client_.Stop(); }
};

QV_TEST_CLASS(SettingsEndToEndTest)

#include "SettingsEndToEndTest.moc"
