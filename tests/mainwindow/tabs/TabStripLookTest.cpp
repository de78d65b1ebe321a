// The tab strip on today's desktops: its captions in the desktop's face where the designed one
// is missing, readable under a dark palette (the strip keeps its own light colours), and sharp
// when painted at twice the scale. Saves the main window and the strip under a dark palette.
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>
#include <cmath>

#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/tabs/CBrowserToolBar.h"
#include "mainwindow/tabs/CTabBar.h"
#include "mainwindow/tabs/CTabPainter.h"
#include "common/TestRegistry.h"
#include "windows/common/WindowTestUtil.h"

namespace qv {

namespace {

using test::DarkPalette;

double Luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

QString Save(const QPixmap& pixmap, const QString& name) {
    QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
    const QString path = QStringLiteral(QV_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    pixmap.save(path);
    return path;
}

}  // namespace

class TabStripLookTest : public QObject {
    Q_OBJECT

    test::TempDir dir_;
    std::unique_ptr<TMyRegistry> settings_;
    std::unique_ptr<TQV> data_;
    std::unique_ptr<CProgramObjects> objects_;
    std::unique_ptr<TMainFrm> frame_;
    QPalette light_;

private slots:
    void init() {
        light_ = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        settings_ = std::make_unique<TMyRegistry>(dir_.path(), true);
        settings_->open = 0;
        CResource resources(QV_RESOURCES_DIR);
        data_ = std::make_unique<TQV>(*settings_, resources);
        objects_ = std::make_unique<CProgramObjects>(*settings_, *data_);
        frame_ = std::make_unique<TMainFrm>(*settings_, *data_, *objects_);
        frame_->resize(1024, 700);
        frame_->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
    }
    void cleanup() {
        frame_.reset();
        objects_.reset();
        data_.reset();
        settings_.reset();
        QApplication::setPalette(light_);
    }

    void captionsTakeTheDesktopsFaceWhereTahomaIsMissing() {
        const QFont before = QApplication::font();
        QFont desktop(QStringLiteral("DejaVu Serif"));
        desktop.setPointSize(13);
        QApplication::setFont(desktop);
        const QFont caption = CTabPainter::CaptionFont();
        QApplication::setFont(before);
        QCOMPARE(caption.pointSize(), 8);
        if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
            QCOMPARE(caption.family(), QStringLiteral("Tahoma"));
        else
            QCOMPARE(caption.family(), QStringLiteral("DejaVu Serif"));
    }

    // The strip's own light colours stay; its captions stay dark on them, so the text of the
    // game tab reads under a dark desktop, and the strip painted at 2x has twice the pixels.
    void stripReadableUnderADarkPaletteAndSharpAtTwiceTheScale() {
        CTabBar& bar = *frame_->Tabs();
        QTest::qWait(100);
        QPixmap twice(bar.size() * 2);
        twice.setDevicePixelRatio(2);
        twice.fill(Qt::transparent);
        bar.render(&twice);
        Save(twice, QStringLiteral("tabstrip_dark_2x"));
        const QImage image = twice.toImage();
        QCOMPARE(image.width(), bar.width() * 2);
        // The game tab's caption area (after the icon): the darkest and the lightest pixels.
        double darkest = 1, lightest = 0;
        for (int y = 4; y < image.height() - 6; ++y)
            for (int x = 22 * 2; x < 70 * 2 && x < image.width(); ++x) {
                const double l = Luminance(image.pixel(x, y));
                darkest = std::min(darkest, l);
                lightest = std::max(lightest, l);
            }
        const double contrast = (lightest + 0.05) / (darkest + 0.05);
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        // Grey levels between the two: anti-aliased edges drawn at the finer grid, not a 1x
        // bitmap blown up (which has the same few levels as at 1x).
        QSet<int> levels;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 22 * 2; x < 70 * 2 && x < image.width(); ++x) levels.insert(qGray(image.pixel(x, y)));
        QVERIFY2(levels.size() > 8, qPrintable(QString::number(levels.size())));
        // The new-tab button is drawn from its shapes at the finer grid: a 1x picture blown up
        // fills most 2 x 2 blocks with one colour.
        const QRect button = bar.ButtonRect(CTabLayout::kNewTab);
        QVERIFY(!button.isEmpty());
        int finer = 0;
        for (int y = button.top(); y < button.bottom(); ++y)
            for (int x = button.left(); x < button.right(); ++x) {
                const QRgb a = image.pixel(2 * x, 2 * y);
                finer += a != image.pixel(2 * x + 1, 2 * y) || a != image.pixel(2 * x, 2 * y + 1) ||
                         a != image.pixel(2 * x + 1, 2 * y + 1);
            }
        // (Blown up, the 1x picture differs inside a block only where it is smoothed: about a
        // twelfth of the blocks; drawn from shapes, more than half.)
        QVERIFY2(finer > button.width() * button.height() / 4, qPrintable(QString::number(finer)));
    }

    // With an icon theme that has the standard names, the browser tool bar takes its scalable
    // icons (drawn sharp at any size); without one, the style's own.
    void toolBarTakesTheDesktopsScalableIcons() {
        const QString themeBefore = QIcon::themeName();
        const QStringList pathsBefore = QIcon::themeSearchPaths();
        QTemporaryDir themes;
        const QString folder = themes.filePath(QStringLiteral("testtheme/scalable/actions"));
        QVERIFY(QDir().mkpath(folder));
        QFile index(themes.filePath(QStringLiteral("testtheme/index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=testtheme\nDirectories=scalable/actions\n\n"
                    "[scalable/actions]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        index.close();
        QFile svg(folder + QStringLiteral("/go-previous.svg"));
        QVERIFY(svg.open(QIODevice::WriteOnly));
        svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
                  "<circle cx='8' cy='8' r='7' fill='#2a82da'/></svg>");
        svg.close();
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("testtheme"));
        {
            CBrowserToolBar bar(nullptr, nullptr);
            QCOMPARE(bar.BackAction()->icon().name(), QStringLiteral("go-previous"));
            // Drawn from the picture's shapes at 64 px: the circle's edge is smooth (many levels).
            const QImage big = bar.BackAction()->icon().pixmap(64, 64).toImage();
            QCOMPARE(big.width(), 64);
            QSet<int> alpha;
            for (int x = 0; x < 64; ++x) alpha.insert(qAlpha(big.pixel(x, 14)));
            QVERIFY2(alpha.size() >= 3, qPrintable(QString::number(alpha.size())));
            // A name the theme lacks keeps the style's icon.
            QVERIFY(!bar.StopAction()->icon().isNull());
        }
        QIcon::setThemeName(themeBefore);
        QIcon::setThemeSearchPaths(pathsBefore);
    }

    // Looked at: the menus, tool bar and status text follow the palette; the strip and the
    // status tiles keep their designed light colours.
    void mainWindowUnderADarkPalette() {
        QTest::qWait(200);
        const QImage shot = frame_->grab().toImage();
        Save(QPixmap::fromImage(shot), QStringLiteral("mainwindow_dark"));
        QVERIFY(QColor(shot.pixel(shot.width() - 4, 4)).lightness() < 128);  // the menu bar's end
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::TabStripLookTest)

#include "TabStripLookTest.moc"
