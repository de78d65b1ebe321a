// The main window and the settings dialog on a desktop scaled to 200 % (QT_SCALE_FACTOR=2, as
// a HiDPI desktop sets it for its programs) and the settings dialog under a dark palette: the
// window's own pictures are drawn at the finer grid, no caption is cut, and the texts read.
// Saves mainwindow_2x, settings_2x_page_N and settings_dark_page_N.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "common/TestRegistry.h"
#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/panels/CStatusBar.h"
#include "mainwindow/panels/CStatusTile.h"
#include "mainwindow/tabs/CTabBar.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/settings/SettingsTestEnv.h"
#include "windows/settings/TMainSettings.h"

namespace qv {

namespace {

// 2 x 2 blocks of a picture grabbed at 2x that are not one colour: a 1x picture blown up
// keeps every block whole; one drawn at the finer grid has shades along its edges.
int FinerBlocks(const QImage& image, const QRect& logical) {
    int finer = 0;
    for (int y = logical.top(); y <= logical.bottom(); ++y)
        for (int x = logical.left(); x <= logical.right(); ++x) {
            const QRgb a = image.pixel(2 * x, 2 * y);
            finer += a != image.pixel(2 * x + 1, 2 * y) || a != image.pixel(2 * x, 2 * y + 1) ||
                     a != image.pixel(2 * x + 1, 2 * y + 1);
        }
    return finer;
}

// The captions of a page's buttons and one-line labels that are narrower than their text.
QStringList CutCaptions(QWidget& page) {
    QStringList cut;
    for (QAbstractButton* b : page.findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty()) continue;
        // A push button's size hint holds the style's least width, which small arrow buttons
        // rightly go below; its caption itself must fit.
        const bool push = qobject_cast<QPushButton*>(b) != nullptr;
        const int needed = push ? b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 4
                                : b->sizeHint().width();
        if (b->width() < needed) cut << b->text();
    }
    for (QLabel* l : page.findChildren<QLabel*>())
        if (l->isVisible() && !l->wordWrap() && !l->text().isEmpty() && l->width() < l->sizeHint().width())
            cut << l->text();
    return cut;
}

// The contrast between the darkest and the lightest pixel of a label in a 2x grab: its text
// against what it is drawn on.
double LabelContrast(const QImage& shot, const QRect& logical) {
    QRgb darkest = qRgb(255, 255, 255), lightest = qRgb(0, 0, 0);
    for (int y = 2 * logical.top(); y < 2 * (logical.bottom() + 1) && y < shot.height(); ++y)
        for (int x = 2 * logical.left(); x < 2 * (logical.right() + 1) && x < shot.width(); ++x) {
            const QRgb c = shot.pixel(x, y);
            if (qGray(c) < qGray(darkest)) darkest = c;
            if (qGray(c) > qGray(lightest)) lightest = c;
        }
    return test::Contrast(darkest, lightest);
}

}  // namespace

class ScaledLookTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowAtTwiceTheScale() {
        test::TempDir dir;
        TMyRegistry settings(dir.path(), true);
        settings.open = 0;
        const CResource resources(QV_RESOURCES_DIR);
        TQV data(settings, resources);
        CProgramObjects objects(settings, data);
        TMainFrm frame(settings, data, objects);
        frame.resize(1024, 700);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.devicePixelRatioF(), 2.0);
        QTest::qWait(200);
        const QImage shot = frame.grab().toImage();
        test::SaveScreenshot(frame, QStringLiteral("mainwindow_2x"));
        QCOMPARE(shot.width(), frame.width() * 2);
        // The login tile's picture and the new-tab button, in the window's own grab.
        const CStatusTile* tile = frame.StatusBarPanels()->findChildren<CStatusTile*>().value(0);
        QVERIFY(tile);
        const QRect picture(tile->mapTo(&frame, QPoint(1, 1)), QSize(16, 16));
        QVERIFY2(FinerBlocks(shot, picture) >= 16, qPrintable(QString::number(FinerBlocks(shot, picture))));
        CTabBar& tabs = *frame.Tabs();
        const QRect button = tabs.ButtonRect(CTabLayout::kNewTab).translated(tabs.mapTo(&frame, QPoint(0, 0)));
        QVERIFY(!button.isEmpty());
        QVERIFY2(FinerBlocks(shot, button) > button.width() * button.height() / 4,
                 qPrintable(QString::number(FinerBlocks(shot, button))));
    }

    // Every page at 200 % and under a dark palette: no caption is cut, and the page's text
    // stands out from its background.
    void settingsDialogAtTwiceTheScaleAndDark() {
        const QPalette light = QApplication::palette();
        for (const bool dark : {false, true}) {
            if (dark) QApplication::setPalette(test::DarkPalette());
            test::SettingsTestEnv env;
            TMainSettings dialog(env.context);
            dialog.Prepare(1);
            dialog.resize(dialog.sizeHint());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            for (int page = 1; page <= TMainSettings::kPages; ++page) {
                dialog.ShowPage(page);
                QApplication::processEvents();
                const QString name =
                    QStringLiteral("settings_%1_page_%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("2x")).arg(page);
                test::SaveScreenshot(dialog, name);
                const QStringList cut = CutCaptions(dialog);
                QVERIFY2(cut.isEmpty(), qPrintable(name + QStringLiteral(": ") + cut.join(QStringLiteral(" | "))));
                const QImage shot = dialog.grab().toImage();
                for (QLabel* label : dialog.findChildren<QLabel*>()) {
                    // (A switched-off control is greyed on purpose.)
                    if (!label->isVisible() || !label->isEnabled() || label->text().trimmed().isEmpty()) continue;
                    const QString where = name + QStringLiteral(": ") + label->text();
                    QVERIFY2(LabelContrast(shot, QRect(label->mapTo(&dialog, QPoint(0, 0)), label->size())) >= 4.5,
                             qPrintable(where));
                }
            }
        }
        QApplication::setPalette(light);
    }
};

int RunAtTwiceTheScale(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    for (const test::TestClassEntry& entry : test::TestClasses())
        if (entry.name == "ScaledLookTest") return test::RunTestClass(entry, argc, argv);
    return 1;
}

}  // namespace qv

QV_TEST_CLASS_WITH_RUN(qv::ScaledLookTest, &qv::RunAtTwiceTheScale)
#include "ScaledLookTest.moc"
