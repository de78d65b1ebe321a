// The frame's right-hand stack panel and its grip: the grip's picture and hot state, a click
// on its button collapsing the panel and bringing it back, a drag with its bar held to
// 7 ... 500 pixels while the right edge stays, captions that go with their panel, and the
// tracked characters' place in the main window (tabbed and Z-window layouts).
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPalette>
#include <QMainWindow>
#include <QPointer>
#include <QRubberBand>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/panels/CGrip.h"
#include "mainwindow/panels/CStackPanel.h"
#include "mainwindow/tabs/CTabContainer.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

namespace qv {

// Each test builds its own widgets, so the stack's collapsed or resized state never carries over
// between tests.
class StackPanelTest : public QObject {
    Q_OBJECT

    // A window with a browser stand-in and the stack panel at its right.
    struct Host {
        // The window is a by-value member, so the panel, grip and caption created inside it are
        // destroyed with the Host.
        QWidget window;
        QWidget* browsers = nullptr;
        CStackPanel* stack = nullptr;
        QLabel* panel = nullptr;

        // Builds an 800×400 window whose margin-free column gives all stretch to the browser area.
        // PlaceBeside then sets the stack beside that area, and one captioned panel is added
        // before showing.
        Host() {
            window.resize(800, 400);
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            browsers = new QWidget;
            browsers->setStyleSheet(QStringLiteral("background:#FFFFFF"));
            browsers->setAutoFillBackground(true);
            column->addWidget(browsers, 1);
            stack = CStackPanel::PlaceBeside(*browsers);
            panel = new QLabel(QStringLiteral("Ветерок [8]\nСова [10]"));
            panel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
            stack->AddPanel(panel, QStringLiteral("Персонажи"));
            window.show();
            (void)QTest::qWaitForWindowExposed(&window);
        }
        CGrip& Grip() { return *stack->Grip(); }
        // QRect::right() is left + width − 1, so a stack reaching the edge of an 800 px window
        // reports 799.
        int RightEdge() const { return stack->geometry().right(); }
        // Two passes, so events posted while the first pass runs, such as a relayout after a
        // resize, are handled too.
        void Settle() {
            QApplication::processEvents();
            QApplication::processEvents();
        }
    };

    // Returns a null image when the resource is missing, which makes the size check in the grip
    // test fail rather than compare garbage.
    static QImage Spinner() {
        QImage img;
        if (auto png = Resources().Png("spinner.png")) img.loadFromData(QByteArray::fromStdString(*png), "PNG");
        return img;
    }

private slots:
    // The resource folder must be set before any test loads spinner.png.
    void initTestCase() { SetResourceFolder(QV_RESOURCES_DIR); }

    void standsAtTheRightWithItsGripAndCaption() {
        Host h;
        QCOMPARE(h.stack->width(), CStackPanel::kWidth);
        QCOMPARE(h.RightEdge(), h.window.width() - 1);
        // The grip is a 7 px strip along the stack's left side, as tall as the stack.
        QCOMPARE(h.Grip().geometry(), QRect(0, 0, 7, h.stack->height()));
        QCOMPARE(h.stack->PanelCount(), 1);
        QVERIFY(h.panel->isVisible());
        auto* caption = h.stack->findChild<QLabel*>(QStringLiteral("StackPanelCaption"));
        QVERIFY(caption && caption->isVisible());
        QCOMPARE(caption->text(), QStringLiteral("Персонажи"));
        // In stack coordinates the panel starts at x ≥ 7, so the grip never covers it.
        QVERIFY(h.panel->geometry().left() >= 0 && h.panel->mapTo(h.stack, QPoint(0, 0)).x() >= 7);
        test::SaveScreenshot(h.window, QStringLiteral("stack_panel_expanded"));
    }

    // The caption takes the palette's colours: under a dark desktop a dark band with light text,
    // not a light band of its own.
    void captionFollowsADarkPalette() {
        // The previous palette is restored after the block, and the Host inside the block is
        // destroyed first.
        const QPalette before = QApplication::palette();
        QPalette dark = before;
        dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
        dark.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
        QApplication::setPalette(dark);
        {
            Host h;
            auto* caption = h.stack->findChild<QLabel*>(QStringLiteral("StackPanelCaption"));
            QVERIFY(caption);
            const QImage image = caption->grab().toImage();
            QMap<QRgb, int> counts;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
            // The most frequent pixel colour is taken as the band. With equal counts, the smaller
            // QRgb wins, because QMap iterates in key order and only a strictly larger count
            // replaces the choice.
            QRgb band = counts.firstKey();
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (it.value() > counts.value(band)) band = it.key();
            // The text colour is the pixel colour with the greatest contrast to the band, starting
            // from the band itself.
            QRgb text = band;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (test::Contrast(it.key(), band) > test::Contrast(text, band)) text = it.key();
            QVERIFY2(QColor(band).lightness() < 128, qPrintable(QColor(band).name()));
            // A ratio of 4.5 is the WCAG AA minimum for normal text.
            QVERIFY2(test::Contrast(text, band) >= 4.5, qPrintable(QColor(text).name()));
            test::SaveScreenshot(h.window, QStringLiteral("stack_panel_dark"));
        }
        QApplication::setPalette(before);
    }

    void gripPaintsThePictureAndTurnsHotOverItsButton() {
        Host h;
        CGrip& grip = h.Grip();
        const QImage spinner = Spinner();
        // The picture is 35 px wide, five 7 px strips of 50 rows. The tests use the strip at 0 for
        // the open button, 7 for the open button when hot, 14 for the collapsed one, and 28 for
        // the background (column 31 = 28 + 3).
        QCOMPARE(spinner.size(), QSize(35, 50));
        const QRect button = grip.ButtonRect();
        // The button is 50 px tall and centred; for a 400 px grip its top is (400 − 50) / 2 = 175.
        QCOMPARE(button, QRect(0, (grip.height() - 50) / 2, 7, 50));
        // Compares the grip's column 3, 25 rows into the button, with column sx + 3, row 25 of the
        // picture, which is the middle of strip sx.
        auto buttonPixel = [&](int sx) {
            const QImage img = grip.grab().toImage();
            return QPair<QColor, QColor>(img.pixelColor(3, button.top() + 25), spinner.pixelColor(sx + 3, 25));
        };
        // Background strip above the button, the open button's strip on it.
        QCOMPARE(grip.grab().toImage().pixelColor(3, 1), spinner.pixelColor(31, 0));
        auto [shown, expected] = buttonPixel(0);
        QCOMPARE(shown, expected);

        // Above the button the grip is a splitter: resize cursor, not hot.
        QTest::mouseMove(&grip, QPoint(3, 5));
        QVERIFY(!grip.Hot());
        QCOMPARE(grip.cursor().shape(), Qt::SplitHCursor);
        QTest::mouseMove(&grip, button.center());
        QVERIFY(grip.Hot());
        QCOMPARE(grip.cursor().shape(), Qt::ArrowCursor);
        // Hovering switches to the hot strip, 7 px to the right.
        std::tie(shown, expected) = buttonPixel(7);
        QCOMPARE(shown, expected);
        QTest::mouseMove(&grip, QPoint(3, 5));
        QVERIFY(!grip.Hot());
    }

    void clickOnTheButtonCollapsesAndRestores() {
        Host h;
        // Collapsing and restoring must both keep this right edge fixed.
        const int right = h.RightEdge();
        QTest::mouseClick(&h.Grip(), Qt::LeftButton, {}, h.Grip().ButtonRect().center());
        h.Settle();
        // Collapsed, only the 7 px grip remains.
        QCOMPARE(h.stack->width(), 7);
        QVERIFY(h.stack->Collapsed());
        QVERIFY(!h.stack->Content()->isVisible());
        QCOMPARE(h.RightEdge(), right);
        QCOMPARE(h.Grip().accessibleName(), QStringLiteral("Развернуть панель"));
        // The collapsed button's strip (14) on the picture.
        const QImage img = h.Grip().grab().toImage();
        // The pointer may still count as over the button after the click, so the expected strip is
        // 14, or 21 when hot.
        QCOMPARE(img.pixelColor(3, h.Grip().ButtonRect().top() + 25), Spinner().pixelColor(14 + 3 + (h.Grip().Hot() ? 7 : 0), 25));
        test::SaveScreenshot(h.window, QStringLiteral("stack_panel_collapsed"));

        QTest::mouseClick(&h.Grip(), Qt::LeftButton, {}, h.Grip().ButtonRect().center());
        h.Settle();
        QCOMPARE(h.stack->width(), CStackPanel::kWidth);
        QVERIFY(h.stack->Content()->isVisible());
        QCOMPARE(h.RightEdge(), right);
        QCOMPARE(h.Grip().accessibleName(), QStringLiteral("Свернуть панель"));

        // The keyboard and assistive technology press it too.
        QTest::keyClick(&h.Grip(), Qt::Key_Space);
        h.Settle();
        QCOMPARE(h.stack->width(), 7);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&h.Grip());
        QVERIFY(a && a->actionInterface());
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Развернуть панель"));
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // qWaitFor is used because the accessibility press may take effect through queued events.
        QVERIFY(QTest::qWaitFor([&] { return h.stack->width() == CStackPanel::kWidth; }, 2000));
        QCOMPARE(h.RightEdge(), right);
    }

    void dragShowsABarAndSizesWithinLimits() {
        // Each case gives the expected width kWidth − dx, held to 7…500. The −100 → 400 and 150 →
        // 150 cases imply a starting width of 300: −400 gives 700, held to 500, and 400 gives
        // −100, held to 7.
        struct Case {
            int dx;
            int expected;
        } cases[] = {{-100, 400}, {-400, 500}, {150, 150}, {400, 7}};
        for (const Case& c : cases) {
            Host h;
            CGrip& grip = h.Grip();
            const int right = h.RightEdge();
            // The press starts above the button, so it begins a drag instead of a button click.
            const QPoint start(3, 10);  // above the button
            QTest::mousePress(&grip, Qt::LeftButton, {}, start);
            QVERIFY(grip.Dragging());
            QTest::mouseMove(&grip, start + QPoint(c.dx, 0));
            QCOMPARE(grip.Proposed(), c.expected);
            QRubberBand* bar = grip.DragBar();
            QVERIFY(bar && bar->isVisible());
            // The bar belongs to the window, not the stack, so it can stand left of the stack's
            // current edge.
            QCOMPARE(bar->parentWidget(), &h.window);
            // The bar stands where the panel's left edge will be.
            QCOMPARE(bar->geometry().left(), right + 1 - c.expected);
            QCOMPARE(bar->height(), h.stack->height());
            if (c.dx == -100) test::SaveScreenshot(h.window, QStringLiteral("stack_panel_dragging"));
            QTest::mouseRelease(&grip, Qt::LeftButton, {}, start + QPoint(c.dx, 0));
            h.Settle();
            QVERIFY(!bar->isVisible());
            QCOMPARE(h.stack->width(), c.expected);
            QCOMPARE(h.RightEdge(), right);
        }
    }

    // ApplySize also works on a hand-placed widget without the stack. It keeps the right edge at
    // 599: a width of 120 gives left 480, and 900 is held to 500, giving left 100.
    void panelPlacedByHandKeepsItsRightEdge() {
        QWidget window;
        window.resize(600, 300);
        auto* panel = new QWidget(&window);
        panel->setGeometry(300, 0, 300, 300);
        CGrip grip(panel);
        grip.ApplySize(120);
        QCOMPARE(panel->geometry(), QRect(480, 0, 120, 300));
        grip.ApplySize(900);
        QCOMPARE(panel->geometry(), QRect(100, 0, 500, 300));
    }

    // Z-window layout: the main browser is moved beside the stack, not recreated, and must still
    // load pages.
    void zWindowLayoutKeepsItsBrowserWorkingBesideTheStack() {
        // Settings files live in a temporary folder.
        test::TempDir dir;
        TMyRegistry settings(dir.path(), true);
        settings.open = 0;
        settings.zwEnabled = true;
        CResource resources(QV_RESOURCES_DIR);
        TQV data(settings, resources);
        CProgramObjects objects(settings, data);
        auto frame = std::make_unique<TMainFrm>(settings, data, objects);
        TWBrowser* browser = frame->MainBrowser();
        QVERIFY(browser);
        frame->Frame().AddStackPanel(new QLabel(QStringLiteral("Ветерок [8]")), QStringLiteral("Персонажи"));
        frame->resize(1000, 600);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QApplication::processEvents();
        auto* stack = frame->findChild<CStackPanel*>();
        QVERIFY(stack && stack->isVisible());
        QCOMPARE(frame->MainBrowser(), browser);
        QVERIFY(browser->isVisible());
        // In frame coordinates the stack's left edge is directly past the browser's last column.
        QCOMPARE(stack->mapTo(frame.get(), QPoint(0, 0)).x(), browser->mapTo(frame.get(), QPoint(0, 0)).x() + browser->width());
        // The moved browser still shows pages.
        QSignalSpy loaded(browser->Page(), &QWebEnginePage::loadFinished);
        browser->Page()->setHtml(QStringLiteral("<html><body>Игра</body></html>"));
        QVERIFY(loaded.wait(15000));
        // loadFinished's first argument is the success flag.
        QVERIFY(loaded.first().first().toBool());
        test::SaveScreenshot(*frame, QStringLiteral("main_window_zw_stack_panel"));
        frame.reset();
    }

    // PlaceBeside on a central widget moves it into a container that becomes the new central
    // widget. The QPointer shows the browser survived, and both browser and stack are children of
    // that container.
    void besideAWindowsOnlyContent() {
        // The frame with one browser of its own (no tab strip): the browser keeps its place.
        QMainWindow window;
        auto* browser = new QWidget;
        window.setCentralWidget(browser);
        window.resize(800, 400);
        QPointer<QWidget> kept(browser);
        CStackPanel* stack = CStackPanel::PlaceBeside(*browser);
        stack->AddPanel(new QLabel(QStringLiteral("Ветерок [8]")), QStringLiteral("Персонажи"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        QVERIFY(kept);
        QCOMPARE(browser->parentWidget(), window.centralWidget());
        QCOMPARE(stack->parentWidget(), window.centralWidget());
        QCOMPARE(stack->geometry().left(), browser->geometry().right() + 1);
        QCOMPARE(stack->geometry().right(), window.centralWidget()->width() - 1);
        QVERIFY(browser->isVisible());
    }

    // Deleting a panel must take its caption with it.
    void captionGoesWithItsPanel() {
        Host h;
        auto* second = new QLabel(QStringLiteral("Второй"));
        h.stack->AddPanel(second, QStringLiteral("Ещё"));
        QCOMPARE(h.stack->PanelCount(), 2);
        delete second;
        QTest::qWait(0);
        // Flushes deferred deletions, so a caption removed with deleteLater is gone before the
        // captions are counted.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(h.stack->PanelCount(), 1);
        QCOMPARE(h.stack->findChildren<QLabel*>(QStringLiteral("StackPanelCaption")).size(), 1);
    }

    void frameShowsItsStackPanelRightOfTheBrowsers() {
        test::TempDir dir;
        TMyRegistry settings(dir.path(), true);
        settings.open = 0;
        settings.windowWidth = 1000;
        settings.windowHeight = 600;
        CResource resources(QV_RESOURCES_DIR);
        TQV data(settings, resources);
        CProgramObjects objects(settings, data);
        TMainFrm frame(settings, data, objects);
        // The frame creates no stack until the first panel is added.
        QVERIFY(!frame.findChild<CStackPanel*>());
        auto* panel = new QLabel(QStringLiteral("Ветерок [8]"));
        frame.Frame().AddStackPanel(panel, QStringLiteral("Персонажи"));
        frame.resize(1000, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QApplication::processEvents();
        auto* stack = frame.findChild<CStackPanel*>();
        QVERIFY(stack);
        QCOMPARE(stack->PanelCount(), 1);
        QVERIFY(panel->isVisible());
        auto* browsers = frame.findChild<CTabContainer*>();
        QVERIFY(browsers);
        const QRect b(browsers->mapTo(&frame, QPoint(0, 0)), browsers->size());
        const QRect s(stack->mapTo(&frame, QPoint(0, 0)), stack->size());
        QCOMPARE(s.width(), CStackPanel::kWidth);
        QCOMPARE(s.left(), b.right() + 1);
        QCOMPARE(s.top(), b.top());
        // The stack ends at the central widget's right edge in frame coordinates.
        QCOMPARE(s.right(), frame.centralWidget()->mapTo(&frame, QPoint(0, 0)).x() + frame.centralWidget()->width() - 1);
        // A second panel joins the same stack.
        frame.Frame().AddStackPanel(new QLabel(QStringLiteral("Второй")), QStringLiteral("Ещё"));
        // A second panel reuses the existing stack instead of creating another.
        QCOMPARE(frame.findChildren<CStackPanel*>().size(), 1);
        QCOMPARE(stack->PanelCount(), 2);
        test::SaveScreenshot(frame, QStringLiteral("main_window_stack_panel"));
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::StackPanelTest)

#include "StackPanelTest.moc"
