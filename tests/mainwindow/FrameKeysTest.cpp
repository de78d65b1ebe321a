// The frame's desktop conventions: the tab keys, access keys in the menus, F1 showing the open
// help, "Восстановить" leaving the maximised state, and the secondary windows opening inside the
// work area and closing on Esc.
#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include "core/CMnemonics.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/actions/CMenuLayout.h"
#include "mainwindow/tabs/CTabBar.h"
#include "windows/CWindowPlacer.h"
#include "windows/WindowRegistry.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"
#include "mainwindow/TestFrame.h"

namespace qv {

class FrameKeysTest : public QObject {
    Q_OBJECT

    struct Frame : test::TestFrame {
        Frame() {
            frame->show();
            QApplication::setActiveWindow(frame.get());
            (void)QTest::qWaitForWindowExposed(frame.get());
        }
        CTabBar& Bar() { return *frame->Tabs(); }
        QAction* Action(const char* name) { return frame->MainActions()->Action(name); }
    };

    static QString Plain(QString text) { return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&').replace(QChar(1), '&'); }

private slots:
    void tabKeysGoRoundTheStrip() {
        Frame f;
        for (int i = 0; i < 3; ++i) f.frame->NewTab();  // tabs 0 ... 3, the last one active
        QCOMPARE(f.Bar().Active(), 3);
        struct Step {
            QKeyCombination key;
            int expected;
        } steps[] = {
            {Qt::CTRL | Qt::Key_Tab, 0},              // past the last tab: the game's tab
            {Qt::CTRL | Qt::Key_PageDown, 1},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 0},  // what Ctrl+Shift+Tab sends
            {Qt::CTRL | Qt::Key_PageUp, 3},           // before the game's tab: the last one
        };
        for (const Step& s : steps) {
            QTest::keyClick(f.frame.get(), s.key.key(), s.key.keyboardModifiers());
            QCOMPARE(f.Bar().Active(), s.expected);
            QCOMPARE(f.frame->ActiveBrowser(), f.Bar().Browser(s.expected));
        }
    }

    void everyMenuGivesEachItemItsOwnAccessKey() {
        Frame f;
        QMenuBar* bar = f.frame->menuBar();
        const std::string reserved = CMnemonics::WithRussianTwins("BSMC");
        QList<QMenu*> menus;
        std::vector<char32_t> barKeys;
        for (QAction* top : bar->actions()) {
            const char32_t key = CMnemonics::KeyOf(top->text().toStdString());
            menus << top->menu();
            if (top->text() == QStringLiteral("?")) continue;  // no letter to give
            QVERIFY2(key != 0, qPrintable(top->text()));
            // The bar leaves Alt+B, Alt+S, Alt+M and Alt+C to their commands on either layout.
            QVERIFY2(reserved.find(QString(QChar(key)).toStdString()) == std::string::npos, qPrintable(top->text()));
            QVERIFY2(std::find(barKeys.begin(), barKeys.end(), key) == barKeys.end(), qPrintable(top->text()));
            barKeys.push_back(key);
        }
        while (!menus.isEmpty()) {
            QMenu* menu = menus.takeFirst();
            std::vector<char32_t> keys;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator()) continue;
                if (a->menu()) menus << a->menu();
                const char32_t key = CMnemonics::KeyOf(a->text().toStdString());
                if (key == 0) continue;  // no free letter left
                QVERIFY2(std::find(keys.begin(), keys.end(), key) == keys.end(),
                         qPrintable(menu->title() + QStringLiteral(": ") + a->text()));
                keys.push_back(key);
            }
        }
        // Keys the captions carry by design stay where they are.
        QCOMPARE(f.frame->MainActions()->Menus().Menu(QStringLiteral("Избранное"))->actions().first()->text(),
                 QStringLiteral("&Панель закладок"));
        QCOMPARE(f.frame->MainActions()->Menus().Menu(QStringLiteral("Утилиты/&Торговля"))->title(), QStringLiteral("&Торговля"));
        QStringList requests;
        for (QAction* a : f.frame->MainActions()->Menus().Menu(QStringLiteral("Поединки/Заявки"))->actions()) requests << a->text();
        QVERIFY2(requests.contains(QStringLiteral("Физические (&1 на 1)...")), qPrintable(requests.join('|')));
        QCOMPARE(bar->actions().first()->text(), QStringLiteral("&Файл"));
        // The access key does not change what a caption says, nor a command's own key.
        QCOMPARE(Plain(f.Action("vSave")->text()), QStringLiteral("Сохранить"));
        QCOMPARE(f.Action("vSave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(f.Action("vSave")->iconText(), QStringLiteral("Сохранить"));

        // The toolkit reads the same key: Alt + it opens "Вид".
        QMenu* view = f.frame->MainActions()->Menus().Menu(QStringLiteral("Вид"));
        QCOMPARE(QKeySequence::mnemonic(view->title()), QKeySequence(Qt::ALT | Qt::Key(0x412)));  // В
        view->popup(f.frame->mapToGlobal(QPoint(60, 20)));
        QTRY_VERIFY(view->isVisible());
        test::SaveScreenshot(*view, QStringLiteral("frame_access_keys_view_menu"));
        view->hide();
    }

    void helpKeyShowsTheOpenHelpTab() {
        Frame f;
        f.Action("help")->trigger();
        QCOMPARE(f.Bar().Count(), 2);
        QCOMPARE(f.Bar().Active(), 1);
        f.frame->NewTab();
        QCOMPARE(f.Bar().Active(), 2);
        f.Action("help")->trigger();
        QCOMPARE(f.Bar().Count(), 3);  // no second help tab
        QCOMPARE(f.Bar().Active(), 1);
        // Closed, it opens again.
        QVERIFY(f.Bar().CloseTab(1));
        f.Action("help")->trigger();
        QCOMPARE(f.Bar().Count(), 3);
        QCOMPARE(f.Bar().Active(), 2);
    }

    void restoreLeavesTheMaximisedState() {
        Frame f;
        f.Action("wMax")->trigger();
        QTRY_VERIFY(f.frame->isMaximized());
        f.Action("wRest")->trigger();
        QTRY_VERIFY(!f.frame->isMaximized());
        QVERIFY(f.frame->isVisible());
    }

    void secondaryWindowsOpenInsideTheWorkAreaAndCloseOnEsc() {
        Frame f;
        CWindowPlacer placer(f.frame.get());
        qApp->installEventFilter(&placer);
        Windows().Register("TKeysProbe", [] {
            auto* w = new QWidget(nullptr, Qt::Tool);
            w->setWindowTitle(QStringLiteral("Проба"));
            return w;
        });
        Windows().Register("TKeysDialog", [] { return new QDialog(); });
        const QRect work = f.frame->screen()->availableGeometry();

        struct Case {
            const char* what;
            QRect asked;  // a null rectangle: the window is never placed
            bool moved;
        } cases[] = {
            {"never placed: over the main window", QRect(0, 0, 240, 160), false},
            {"past the bottom", QRect(20, work.bottom() - 40, 240, 160), true},
            {"left of the screen and taller than it", QRect(-300, 0, 240, work.height() + 200), true},
        };
        for (const Case& c : cases) {
            QWidget* w = Windows().Window("TKeysProbe");
            w->hide();
            w->setAttribute(Qt::WA_Moved, false);
            w->resize(c.asked.size());
            if (c.moved) w->move(c.asked.topLeft());
            Windows().Open("TKeysProbe");
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QVERIFY2(work.contains(w->frameGeometry()), c.what);
            if (!c.moved)
                QVERIFY2(qAbs(w->frameGeometry().center().x() - f.frame->frameGeometry().center().x()) <= 1 ||
                             w->frameGeometry().right() == work.right() || w->frameGeometry().left() == work.left(),
                         c.what);
        }
        QWidget* probe = Windows().Window("TKeysProbe");
        test::SaveScreenshot(*probe, QStringLiteral("frame_placed_window"));
        // Esc closes the tool window; a dialog answers Esc itself (rejected, not just hidden by us).
        QTest::keyClick(probe, Qt::Key_Escape);
        QVERIFY(!probe->isVisible());
        auto* dialog = qobject_cast<QDialog*>(Windows().Window("TKeysDialog"));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // The main window keeps Esc for its pages.
        QTest::keyClick(f.frame.get(), Qt::Key_Escape);
        QVERIFY(f.frame->isVisible());
        qApp->removeEventFilter(&placer);
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::FrameKeysTest)

#include "FrameKeysTest.moc"
