// The image lists' 16 px pictures on scaled screens: every bitmap has a vector twin drawn like
// it, and the status tiles (and every icon made from a list) take the twin's sharp picture at
// 2x instead of the bitmap blown up. Saves the status bar at 2x.
#include <QApplication>
#include <QBitmap>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTest>
#include <cmath>

#include "common/TestRegistry.h"
#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/panels/CStatusBar.h"
#include "mainwindow/panels/CStatusTile.h"
#include "qt/CImageListIcons.h"

namespace qv {

namespace {

QImage Twin(const ImageEntry& e, int side) {
    QImageReader reader(QString::fromStdString(e.vectorPath));
    reader.setScaledSize(QSize(side, side));
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

}  // namespace

class ImageListIconsTest : public QObject {
    Q_OBJECT

    test::TempDir dir_;
    TMyRegistry settings_{dir_.path(), true};
    CResource resources_{QV_RESOURCES_DIR};
    TQV data{settings_, resources_};

private slots:

    // Drawn at 16 px, each twin covers the bitmap's picture with its colours and leaves its
    // mask colour clear: a twin of another number, or shapes off the grid, fail here.
    void everyPictureHasATwinDrawnLikeIt() {
        int entries = 0;
        for (const ImageList& list : data.imageLists)
            for (const ImageEntry& e : list.entries) {
                const QString label = QStringLiteral("%1 #%2").arg(QString::fromStdString(list.name)).arg(e.number);
                QVERIFY2(!e.vectorPath.empty(), qPrintable(label));
                const QImage twin = Twin(e, 16);
                QVERIFY2(!twin.isNull(), qPrintable(label));
                const QImage bitmap = QImage(QString::fromStdString(e.path)).convertToFormat(QImage::Format_ARGB32);
                QCOMPARE(bitmap.size(), QSize(16, 16));
                // The picture's own background (a number shared by lists of different mask
                // colours keeps the first list's).
                const QRgb mask = bitmap.pixel(0, 0);
                int agree = 0;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x) {
                        const QRgb b = bitmap.pixel(x, y), t = twin.pixel(x, y);
                        const bool clear = (b & 0xFFFFFF) == (mask & 0xFFFFFF);
                        agree += clear ? qAlpha(t) < 128 : qAlpha(t) >= 128 && Distance(b, t) < 120;
                    }
                // Edge pixels are shared between shapes and the grid; the rest agree.
                QVERIFY2(agree >= 256 * 85 / 100, qPrintable(label + QStringLiteral(": %1 of 256").arg(agree)));
                ++entries;
            }
        QVERIFY(entries > 0);
    }

    // At 100 % every list's picture is clear around its shape, also where a number shared by
    // lists of different mask colours holds the other list's background (the main menu's
    // first picture).
    void everyPictureIsClearAroundItsShape() {
        for (const ImageList& list : data.imageLists)
            for (int i = 0; i < static_cast<int>(list.entries.size()); ++i) {
                const QImage image = CImageListIcons::Pixmap(data, list.name.c_str(), i).toImage();
                const QString label = QStringLiteral("%1 %2").arg(QString::fromStdString(list.name)).arg(i);
                QVERIFY2(image.width() == 16, qPrintable(label));
                QVERIFY2(qAlpha(image.pixel(0, 0)) == 0 && qAlpha(image.pixel(15, 15)) == 0, qPrintable(label));
                QVERIFY2(qAlpha(image.pixel(8, 8)) == 255, qPrintable(label));
            }
    }

    // An icon made from a list gives the bitmap itself at 100 % and the twin at 200 %; a status
    // tile painted at 2x shows that twin on its tile.
    void statusTilesAreSharpAtTwiceTheScale() {
        const ImageList* bar = data.FindImageList("BarIcons");
        QVERIFY(bar && !bar->entries.empty());
        const ImageEntry& loggedOut = bar->entries[0];
        const QIcon icon = CImageListIcons::Icon(data, "BarIcons", 0);
        QCOMPARE(icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
                 CImageListIcons::Pixmap(data, "BarIcons", 0).toImage().convertToFormat(QImage::Format_ARGB32));
        const QImage twin32 = Twin(loggedOut, 32);
        QImage sharp = icon.pixmap(QSize(16, 16), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
        sharp.setDevicePixelRatio(1);
        QCOMPARE(sharp, twin32);

        CStatusBar status(data);
        status.resize(600, CStatusBar::kHeight);
        status.show();
        QVERIFY(QTest::qWaitForWindowExposed(&status));
        QPixmap twice(status.size() * 2);
        twice.setDevicePixelRatio(2);
        twice.fill(Qt::white);
        status.render(&twice);
        QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
        twice.save(QStringLiteral(QV_SCREENSHOT_DIR "/statusbar_2x.png"));
        const QImage shot = twice.toImage().convertToFormat(QImage::Format_ARGB32);

        // The login tile (the first) shows the logged-out picture: the twin over the tile.
        const CStatusTile* tile = status.findChildren<CStatusTile*>().value(0);
        QVERIFY(tile);
        // (The icon's corner is clear in the twin: the tile's own colour.)
        const QPoint origin(2 * (tile->x() + 1), 2 * (tile->y() + 1));
        QImage expected(32, 32, QImage::Format_ARGB32);
        expected.fill(shot.pixel(origin));
        {
            QPainter p(&expected);
            p.drawImage(0, 0, twin32);
        }
        int same = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) same += Distance(shot.pixel(origin.x() + x, origin.y() + y), expected.pixel(x, y)) < 24;
        // (Drawn from the twin, about 94 % agree, the rest being shades along the edge; the
        // bitmap blown up differs along the disc's whole edge and its mark: 77 % agree.)
        QVERIFY2(same >= 32 * 32 * 88 / 100, qPrintable(QString::number(same)));
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::ImageListIconsTest)
#include "ImageListIconsTest.moc"
