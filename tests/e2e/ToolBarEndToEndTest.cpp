// The action tool bar across two starts of the program on one data folder: the player arranges
// it in "Настройка панели инструментов", leaves through "Выход", and the next start shows the
// same buttons in the same order (users.xml keeps them as positions in the action list).

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QComboBox>
#include <QtTest>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/actions/CMainActions.h"
#include "windows/WindowRegistry.h"
#include "windows/game/TToolBarCustomize.h"

using namespace qv;

#include "e2e/E2eSupport.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

using namespace qv::e2e;

namespace {

// What the player puts on the bar, by category and action name; "-" is a separator.
struct Pick {
    // Caption of the dialog's category entry; null marks a separator pick, whose action field is
    // only "-".
    const char* category;
    const char* action;
};
// Six picks, one of them a separator, so at most five names reach chosen_; their order here is the
// order the buttons must have on the bar.
const Pick kPicks[] = {{"Файл", "LoginAction"}, {"Утилиты", "Randomizer"}, {nullptr, "-"},
                       {"Вид", "vRefresh"},     {"Чат", "chatLogs"},       {"Поединки", "zayav1"}};

// Skips separators, so the result can be compared with chosen_, which holds only action names.
QStringList ButtonNames(QToolBar* bar) {
    QStringList names;
    for (QAction* a : bar->actions())
        if (!a->isSeparator()) names << a->objectName();
    return names;
}

// How each button shows: only the image when its action has one, else the caption.
QStringList ButtonLooks(QToolBar* bar) {
    QStringList looks;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) continue;
        // A missing or non-QToolButton widget leaves both flags false and the entry reads "wrong
        // look".
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        const bool imageOnly = button && button->toolButtonStyle() == Qt::ToolButtonIconOnly;
        const bool captionOnly = button && button->toolButtonStyle() == Qt::ToolButtonTextOnly;
        // An action with an icon on an icon-only button gives "name: image"; one without an icon
        // on a text-only button gives "name: caption"; any other mix gives "wrong look".
        looks << a->objectName() + (imageOnly && !a->icon().isNull()    ? QStringLiteral(": image")
                                    : captionOnly && a->icon().isNull() ? QStringLiteral(": caption")
                                                                        : QStringLiteral(": wrong look"));
    }
    return looks;
}

}  // namespace

// The slots run in order on one home folder: the first arranges the bar and exits, the second
// starts again on the saved users.xml; chosen_ and looks_ carry the expectations from the first to
// the second.
class ToolBarEndToEndTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_{QStringLiteral(QV_BINARY_DIR "/e2e-toolbar-XXXXXX")};
    DemoSite demo_;
    // Created anew by StartProgram and reset by Exit, so each start reads the data folder afresh.
    std::unique_ptr<CProgram> program_;
    QStringList chosen_;  // the action names picked, in order
    QStringList looks_;   // how their buttons showed

    TMainFrm* Main() const { return program_->MainWindow(); }

    // Succeeds only when the program starts, its main window and actions exist, and the main
    // browser's first page has loaded.
    bool StartProgram() {
        program_ = std::make_unique<CProgram>(std::vector<std::string>{"quovant"});
        return program_->Start() && Main() && Main()->MainActions() && WaitFirstPage(*Main()->MainBrowser());
    }

    // Leaves the way the player does ("Выход"), then ends the program as main() would.
    void Exit() {
        bool closed = false;
        // Set before the trigger, so the close cannot happen before the flag is in place.
        Main()->OnClosed = [&closed] { closed = true; };
        Main()->MainActions()->Action(QStringLiteral("qvExit"))->trigger();
        QVERIFY(QTest::qWaitFor([&] { return closed; }, 10000));
        // The users.xml check in the first test reads the file only after this shutdown and reset.
        program_->Shutdown();
        program_.reset();
    }

    // Works the customisation dialog once it is shown (it runs modally).
    void ArrangeInTheDialog(bool& done) {
        // The customise action shows the dialog modally, so this polls every 50 ms from timers
        // until the dialog exists and is visible.
        auto* dialog = qobject_cast<TToolBarCustomize*>(Windows().Existing("TToolBarCustomize"));
        if (!dialog || !dialog->isVisible()) {
            QTimer::singleShot(50, this, [this, &done] { ArrangeInTheDialog(done); });
            return;
        }
        for (const Pick& p : kPicks) {
            if (!p.category) {
                dialog->AddSeparator();
                continue;
            }
            dialog->Categories()->setCurrentIndex(dialog->Categories()->findText(QString::fromUtf8(p.category)));
            QAction* action = Main()->MainActions()->Action(QString::fromLatin1(p.action));
            // Captions in the list carry no '&', so a caption "&Foo" must match the item "Foo".
            const QString caption = QString(action->text()).remove('&');
            for (int i = 0; i < dialog->Available()->count(); ++i)
                if (dialog->Available()->item(i)->text() == caption) dialog->Available()->setCurrentRow(i);
            // Only a pick found in its category is added and recorded; a missing one leaves
            // chosen_ short, which the size check catches.
            if (dialog->Available()->currentItem() && dialog->Available()->currentItem()->text() == caption) {
                dialog->AddSelected();
                chosen_ << QString::fromLatin1(p.action);
            }
        }
        dialog->show();
        qv::test::SaveScreenshot(*dialog, QStringLiteral("e2e_toolbar_customize"));
        // OK closes the modal dialog, which lets the customise action's trigger return.
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        done = true;
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        QVERIFY2(demo_.Start(), "the demo site did not start");
        // The users file has no ToolBar element, so the first start shows an empty bar.
        WriteFile(home_.filePath(QStringLiteral("inf/users.xml")),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base>"
                                 "<users active=\"0\" Encoded=\"False\"><user login=\"Лучник\" password=\"secret1\"/></users>"
                                 "<settings><main close=\"1\" open=\"0\" windowX=\"10\" windowY=\"10\" windowWidth=\"1000\""
                                 " windowHeight=\"700\"/></settings></base>")
                      .toUtf8());
        // Sets QUOVANT_HOME to the temporary folder before any start of the program.
        qputenv("QUOVANT_HOME", home_.path().toUtf8());
        demo_.PointClientHere();
    }

    void arrangedBarIsSavedAtExit() {
        QVERIFY(StartProgram());
        QToolBar* bar = Main()->ActionToolBar();
        QVERIFY(bar);
        QVERIFY(ButtonNames(bar).isEmpty());  // a data file without ToolBar: an empty bar
        QVERIFY(!bar->isVisibleTo(Main()));

        bool done = false;
        QTimer::singleShot(0, this, [this, &done] { ArrangeInTheDialog(done); });
        Main()->MainActions()->Action(QStringLiteral("customizeTools"))->trigger();  // returns when the dialog closes
        QVERIFY(done);
        // Six picks minus the separator.
        QCOMPARE(chosen_.size(), 5);
        QCOMPARE(ButtonNames(bar), chosen_);
        QVERIFY(bar->isVisibleTo(Main()));
        looks_ = ButtonLooks(bar);
        QVERIFY2(!looks_.join(' ').contains(QStringLiteral("wrong")), qPrintable(looks_.join(QStringLiteral(", "))));
        QVERIFY(looks_.contains(QStringLiteral("LoginAction: image")));

        // The positions the next start reads.
        QStringList positions;
        // A button is saved as its action's index in this list; if LoginAction is at index 3, the
        // first saved item must be id="3".
        const QList<QAction*>& actions = Main()->MainActions()->Actions();
        for (const QString& name : chosen_) positions << QString::number(actions.indexOf(Main()->MainActions()->Action(name)));
        Exit();

        const QString users = QString::fromUtf8(ReadFile(home_.filePath(QStringLiteral("inf/users.xml"))));
        QString saved;
        const QRegularExpression item(QStringLiteral("<item id=\"(\\d+)\""));
        // Only the text between <ToolBar> and </ToolBar> is searched, so item ids elsewhere in the
        // file are not counted.
        const int from = users.indexOf(QStringLiteral("<ToolBar>"));
        QVERIFY2(from >= 0, qPrintable(users));
        const int to = users.indexOf(QStringLiteral("</ToolBar>"), from);
        QStringList ids;
        for (auto it = item.globalMatch(users.mid(from, to - from)); it.hasNext();) ids << it.next().captured(1);
        // positions holds only the five actions, so the saved ids must match them one for one and
        // in the same order.
        QCOMPARE(ids, positions);
    }

    void nextStartShowsTheSameButtons() {
        QVERIFY(StartProgram());
        QToolBar* bar = Main()->ActionToolBar();
        QCOMPARE(ButtonNames(bar), chosen_);
        // The restored buttons must show the same way (image or caption) as before the exit.
        QCOMPARE(ButtonLooks(bar), looks_);
        QVERIFY(bar->isVisibleTo(Main()));
        // Shown so that the screenshot has a painted bar.
        Main()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main()));
        qv::test::SaveScreenshot(*bar, QStringLiteral("e2e_toolbar_restored"));
        Exit();
    }

    // program_ is still set only when a test stopped before Exit reset it.
    void cleanupTestCase() {
        if (program_) program_->Shutdown();
        demo_.Stop();
    }
};

QV_TEST_CLASS(ToolBarEndToEndTest)

#include "ToolBarEndToEndTest.moc"
