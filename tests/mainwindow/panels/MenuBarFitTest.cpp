// The main window's eighteen menus at the default 1024 px width: with a larger desktop font the
// last ones went behind the overflow button; the bar now draws its items closer together when
// the usual spacing does not fit, and returns to it when the window is wide again.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "mainwindow/actions/CMenuLayout.h"
#include "mainwindow/panels/CMenuBarFit.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

namespace qv {

class MenuBarFitTest : public QObject {
    Q_OBJECT

    // Every menu's caption lies whole on the bar (none is moved to the overflow button).
    static bool AllOnTheBar(QMenuBar& bar) {
        for (QAction* a : bar.actions()) {
            const QRect r = bar.actionGeometry(a);
            if (r.isEmpty() || r.right() >= bar.width()) return false;
        }
        return true;
    }

private slots:
    void everyMenuStaysOnTheBarAtTheDefaultWidth() {
        const struct {
            int pointSize;
            int width;
            bool compact;
        } cases[] = {
            {9, 1900, false},  // room enough: the usual spacing
            {9, 1024, true},   // the default width
            {11, 1024, true},  // a larger desktop font at the default width: smaller letters too
            {11, 1900, false}, // wide again: the usual form returns
        };
        QMainWindow window;
        QFont font = QApplication::font();
        QMenuBar* bar = window.menuBar();
        auto* fit = new CMenuBarFit(bar);
        for (const char* caption : CMenuLayout::Menus()) bar->addMenu(QString::fromUtf8(caption));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const auto& c : cases) {
            font.setPointSize(c.pointSize);
            bar->setFont(font);
            window.resize(c.width, 300);
            QTRY_COMPARE(bar->width(), c.width);
            const QString label = QStringLiteral("%1 pt at %2 px").arg(c.pointSize).arg(c.width);
            // The bar is fitted once it has settled.
            QTRY_VERIFY2(fit->Compact() == c.compact, qPrintable(label));
            QApplication::processEvents();
            QVERIFY2(AllOnTheBar(*bar), qPrintable(label));
            if (c.compact) {
                // The case is a real one: the usual spacing would not have fitted.
                QVERIFY2(fit->NeededWidth() > c.width, qPrintable(label));
                test::SaveScreenshot(window, QStringLiteral("menubar_%1pt_1024").arg(c.pointSize));
            }
        }
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::MenuBarFitTest)
#include "MenuBarFitTest.moc"
