// The screenshot window: capture refused on the offscreen display (the desktop's portal asked
// instead, on a private session bus with a stand-in portal), the two-click rectangle,
// too small or reversed rectangles, a cancelled dialog, and saving in the four formats.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QUrl>
#include <QFileDialog>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "model/GameSession.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/utilities/ModalHelper.h"
#include "windows/utilities/TscrFrm.h"
#include "common/PrivateSessionBus.h"
#include "common/TestRegistry.h"
#include "qt/CScreenshotPortal.h"

using qv::TscrFrm;

namespace {

// A picture with smooth colours on the left and noise on the right (so the GIF encoder's
// table fills and starts again).
QPixmap Picture() {
    // Left half: red follows x and green scales y into 0..254 (y = 299 gives 299*255/300 = 254),
    // so neighbouring pixels differ only slightly. Right half: random values with the alpha byte
    // forced to 0xFF by the OR.
    QImage image(400, 300, QImage::Format_RGB32);
    // A fixed seed makes every run draw the same noise, so results can be compared across runs.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x < 200 ? qRgb(x, y * 255 / 300, 128) : random.generate() | 0xFF000000u);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawText(20, 150, QStringLiteral("Снимок экрана"));
    return QPixmap::fromImage(image);
}

void Click(TscrFrm& w, QPoint at) { QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, at); }

// The mouse moved without a button (QTest moves the cursor instead, which sends nothing when
// it is already there).
void Move(TscrFrm& w, QPoint at) {
    // sendEvent delivers synchronously, so the move has been handled before the next click; the
    // global position comes from mapToGlobal.
    QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

}  // namespace

// org.freedesktop.portal.Screenshot as far as the client uses it: each request is answered on
// its request object with the code set here, and code 0 carries the picture file's address.
class FakeScreenshotPortal : public QDBusVirtualObject {
public:
    // code is sent as the Response's first argument; only code 0 also carries the picture's uri.
    uint code = 0;
    QString file;
    // Kept so the test can inspect the options of the most recent request, e.g. "interactive".
    QVariantMap options;  // of the last request

    QString introspect(const QString&) const override { return {}; }
    // Anything other than the Screenshot call on the portal interface returns false and is left
    // unhandled. The request path is built from the caller's name and its handle_token. The client
    // learns that path from the method reply, and the Response signal then follows on the same
    // path.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String(qv::CScreenshotPortal::kInterface) ||
            message.member() != QLatin1String("Screenshot"))
            return false;
        // The second call argument is the options map; a missing argument yields an empty map.
        options = qdbus_cast<QVariantMap>(message.arguments().value(1));
        const QString path =
            qv::CScreenshotPortal::RequestPath(message.service(), options.value(QStringLiteral("handle_token")).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        QVariantMap results;
        // Nonzero codes send an empty results map, so no picture accompanies them.
        if (code == 0) results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(file).toString());
        QDBusMessage response = QDBusMessage::createSignal(path, QString::fromLatin1(qv::CScreenshotPortal::kRequestInterface),
                                                           QStringLiteral("Response"));
        response << QVariant::fromValue(code) << QVariant::fromValue(results);
        connection.send(response);
        return true;
    }
};

class TscrFrmTest : public QObject {
    Q_OBJECT
private:
    qv::test::TempDir dir_;
    // The folder name is appended straight to the temporary directory path, in the same way the
    // portal's file name is built below.
    QString Folder() const { return QString::fromStdString(dir_.path()) + QStringLiteral("ScreenShorts"); }

private slots:
    // Opening through the registry fails, the window stays hidden, and exactly one message box
    // explains why; its text names the platform and says capture is impossible. Unlike the next
    // test, no window of the program is shown here.
    void offscreenDisplayRefusesCaptureAndSaysSo() {
        qv::TMyRegistry settings(dir_.path(), true);
        qv::CResource resources(QV_RESOURCES_DIR);
        qv::TQV data(settings, resources);
        qv::test::RecordingFrame frame;
        qv::GameSession session;
        qv::WindowContext context{settings, data, session, frame, nullptr, nullptr, nullptr, nullptr, nullptr};
        qv::WindowRegistry registry;
        qv::RegisterUtilityWindows(registry, context);
        // Message boxes raised while this lives are recorded and can be inspected through Boxes().
        qv::MessageBoxCapture boxes;
        QVERIFY(!registry.Open("TscrFrm"));
        QVERIFY(!registry.Window("TscrFrm")->isVisible());
        QCOMPARE(boxes.Boxes().size(), std::size_t(1));
        QVERIFY(QString::fromStdString(boxes.Boxes()[0].text).contains(QStringLiteral("«offscreen»")));
        QVERIFY(QString::fromStdString(boxes.Boxes()[0].text).contains(QStringLiteral("невозможен")));
        registry.Clear();
    }

    // A display that refuses to copy the screen still gets a picture of the program's own
    // window in view: the selection is made on what the window itself draws.
    void refusedDisplayTakesTheProgramsOwnWindow() {
        qv::TMyRegistry settings(dir_.path(), true);
        qv::CResource resources(QV_RESOURCES_DIR);
        qv::TQV data(settings, resources);
        qv::test::RecordingFrame frame;
        qv::GameSession session;
        qv::WindowContext context{settings, data, session, frame, nullptr, nullptr, nullptr, nullptr, nullptr};
        qv::WindowRegistry registry;
        qv::RegisterUtilityWindows(registry, context);
        // A plain green 320x200 window that is exposed before opening gives the refused display
        // something of the program's own to capture.
        QWidget own;
        own.setAutoFillBackground(true);
        QPalette pal = own.palette();
        pal.setColor(QPalette::Window, QColor(0x20, 0x80, 0x40));
        own.setPalette(pal);
        own.resize(320, 200);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        qv::MessageBoxCapture boxes;
        QVERIFY(registry.Open("TscrFrm"));
        auto* shot = static_cast<qv::TscrFrm*>(registry.Window("TscrFrm"));
        QVERIFY(boxes.Boxes().empty());
        // The frozen picture takes the own window's size, and its centre pixel (160, 100) carries
        // the palette colour.
        QCOMPARE(shot->Frozen().deviceIndependentSize().toSize(), QSize(320, 200));
        QCOMPARE(shot->Frozen().toImage().pixelColor(160, 100), QColor(0x20, 0x80, 0x40));
        QVERIFY(shot->isVisible());
        shot->close();
        own.hide();
        // Once the own window is hidden, no own-window picture is available any more.
        QVERIFY(qv::TscrFrm::OwnWindowPicture().isNull());
        registry.Clear();
    }

    // Where the screen cannot be copied, the desktop's portal is asked: its picture covers the
    // whole screen; the player's "no" ends there; a portal that fails leaves the program's own
    // window as the picture.
    void refusedDisplayAsksTheDesktopsPortal() {
        // A missing D-Bus installation skips the test; any other start failure fails it.
        qv::test::PrivateSessionBus bus;
        QString why;
        if (!bus.Start(&why)) {
            if (why.contains(QLatin1String("not installed"))) QSKIP(qPrintable(why));
            QFAIL(qPrintable(why));
        }
        // The fake portal and the client use separate connections on the same private bus, so
        // requests really travel over the bus to the fake.
        QDBusConnection serviceSide = bus.Connection(QStringLiteral("portal"));
        FakeScreenshotPortal fake;
        QVERIFY(serviceSide.registerVirtualObject(QString::fromLatin1(qv::CScreenshotPortal::kPath), &fake));
        QVERIFY(serviceSide.registerService(QString::fromLatin1(qv::CScreenshotPortal::kService)));
        fake.file = QString::fromStdString(dir_.path()) + QStringLiteral("portal-shot.png");
        // The file the portal hands back holds the 400x300 test picture.
        QVERIFY(Picture().save(fake.file));
        qv::CScreenshotPortal portal(bus.Connection(QStringLiteral("client")));
        QVERIFY(portal.Available());
        QWidget own;
        own.resize(320, 200);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));

        // Code 0 freezes the portal's full 400x300 picture; code 1 does not freeze and reports the
        // cancellation text; code 2 still freezes, falling back to the 320x200 own window.
        const struct {
            uint code;
            bool frozen;
            QSize picture;       // of the frozen picture
            const char* reason;  // when not frozen
        } cases[] = {
            {0, true, QSize(400, 300), ""},
            {1, false, QSize(), "Снимок экрана отменён."},
            {2, true, QSize(320, 200), ""},
        };
        for (const auto& c : cases) {
            const QString label = QStringLiteral("answer %1").arg(c.code);
            fake.code = c.code;
            // A new window per case; SetPortal makes Freeze ask the portal on this private bus.
            TscrFrm w(Folder());
            w.SetPortal(&portal);
            QString reason;
            QCOMPARE(w.Freeze(&reason), c.frozen);
            // Every request must be non-interactive, whatever code is answered.
            QVERIFY2(fake.options.value(QStringLiteral("interactive")).toBool() == false, qPrintable(label));
            if (!c.frozen) {
                QCOMPARE(reason, QString::fromUtf8(c.reason));
                continue;
            }
            QCOMPARE(w.Frozen().deviceIndependentSize().toSize(), c.picture);
            if (c.code == 0) {
                // Pixel (10, 10) lies in the smooth half; both images are converted to RGB32
                // before their pixels are compared.
                QCOMPARE(w.Frozen().toImage().convertToFormat(QImage::Format_RGB32).pixel(10, 10),
                         Picture().toImage().convertToFormat(QImage::Format_RGB32).pixel(10, 10));
                // A frozen portal picture lets the selection start full screen.
                w.Start();
                QVERIFY(w.isFullScreen());
                w.close();
            }
        }
        serviceSide.unregisterService(QString::fromLatin1(qv::CScreenshotPortal::kService));
        serviceSide.unregisterObject(QString::fromLatin1(qv::CScreenshotPortal::kPath));
    }

    void refusalRules() {
        QPixmap black(50, 40);
        black.fill(Qt::black);
        // Refused cases: an all-black picture on xcb, a null picture, and any picture on the
        // offscreen platform. A real picture on xcb gives an empty refusal, meaning capture is
        // allowed.
        QVERIFY(!TscrFrm::CaptureRefusal(black, QStringLiteral("xcb")).isEmpty());
        QVERIFY(!TscrFrm::CaptureRefusal(QPixmap(), QStringLiteral("wayland")).isEmpty());
        QVERIFY(!TscrFrm::CaptureRefusal(Picture(), QStringLiteral("offscreen")).isEmpty());
        QVERIFY(TscrFrm::CaptureRefusal(Picture(), QStringLiteral("xcb")).isEmpty());
    }

    void proposedName() {
        // tm_year counts from 1900 and tm_mon from 0, so 113 appears as 13 and 2 as 03; the name
        // is day, month and two-digit year, a dash, then hour, minute and second, each as two
        // digits. tm_isdst = -1 lets mktime decide daylight time, so the hour stays 14.
        std::tm t{};
        t.tm_year = 113;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = 14;
        t.tm_min = 7;
        t.tm_sec = 9;
        t.tm_isdst = -1;
        QCOMPARE(TscrFrm::ProposedName(std::mktime(&t)), QStringLiteral("050313-140709"));
    }

    // Rows: a zero-size rectangle, one only two pixels across, and rectangles drawn right to left
    // or bottom to top.
    void smallOrReversedRectanglesOnlyClose_data() {
        QTest::addColumn<QPoint>("second");
        QTest::newRow("same point") << QPoint(100, 100);
        QTest::newRow("two pixels") << QPoint(102, 102);
        QTest::newRow("right to left") << QPoint(40, 160);
        QTest::newRow("bottom to top") << QPoint(160, 40);
    }
    // Each case must end with one finished signal carrying an empty string, the window hidden, the
    // frozen picture released and no file written.
    void smallOrReversedRectanglesOnlyClose() {
        QFETCH(QPoint, second);
        TscrFrm w(Folder());
        w.Freeze(Picture());
        w.Start();
        QSignalSpy finished(&w, &TscrFrm::finished);
        Click(w, QPoint(100, 100));
        Move(w, second);
        Click(w, second);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), QString());
        QVERIFY(!w.isVisible());
        QVERIFY(w.Frozen().isNull());
        QVERIFY(QDir(Folder()).entryList(QDir::Files).isEmpty());
    }

    // The filter index follows the dialog's filter order: JPG, GIF, PNG, BMP. Tolerance is the
    // allowed per-channel difference, 0 for the lossless formats.
    void savesTheInsideInEveryFormat_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("jpg") << 0 << "jpg" << 40;
        QTest::newRow("gif") << 1 << "gif" << 30;
        QTest::newRow("png") << 2 << "png" << 0;
        QTest::newRow("bmp") << 3 << "bmp" << 0;
    }
    void savesTheInsideInEveryFormat() {
        QFETCH(int, filter);
        QFETCH(QString, suffix);
        QFETCH(int, tolerance);
        const QImage source = Picture().toImage();
        TscrFrm w(Folder());
        w.Freeze(Picture());
        w.Start();
        QSignalSpy finished(&w, &TscrFrm::finished);
        // The rectangle runs from (150, 20) to (350, 120). Dropping the one-pixel frame on each
        // side gives 200-2 by 100-2, i.e. 198x98, and saved pixel (0, 0) is source pixel (151,
        // 21).
        Click(w, QPoint(150, 20));
        Move(w, QPoint(350, 120));
        if (filter == 0) qv::test::SaveScreenshot(w, QStringLiteral("screenshot_selecting"));
        const QString file = Folder() + QStringLiteral("/shot.") + suffix;
        QString proposed;
        // The chooser replaces the file dialog. QCOMPARE returns without a value, so it sits
        // inside a void lambda, because the chooser itself must return an optional.
        w.SetChooser([&](QWidget*, const QString& folder, const QString& name) {
            proposed = name;
            [&] { QCOMPARE(folder, Folder()); }();
            return std::optional<TscrFrm::Choice>(TscrFrm::Choice{file, filter});
        });
        Click(w, QPoint(350, 120));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), file);
        QVERIFY(proposed.contains(QRegularExpression(QStringLiteral("^\\d{6}-\\d{6}$"))));
        QVERIFY(!w.isVisible());

        QImageReader reader(file);
        const QImage saved = reader.read();
        QVERIFY2(!saved.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(QString::fromLatin1(QImageReader::imageFormat(file)), suffix == QStringLiteral("jpg") ? QStringLiteral("jpeg") : suffix);
        QCOMPARE(saved.size(), QSize(198, 98));  // without the rectangle's frame
        // These points map to source x 151..196, all below 200 and so within the smooth half.
        for (const QPoint p : {QPoint(0, 0), QPoint(30, 50), QPoint(45, 97)}) {  // the smooth part
            const QRgb a = saved.pixel(p), b = source.pixel(p + QPoint(151, 21));
            QVERIFY2(std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
                         std::abs(qBlue(a) - qBlue(b)) <= tolerance,
                     qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        }
        if (filter == 1) {  // the noise half went through the encoder's table resets intact
            QRgb wrong = 0;
            // Saved x 60..197 maps to source x 211..348, inside the noise half. The loop stops at
            // the first pixel whose red or green differs by more than 30; OR-ing 1 into it keeps
            // wrong nonzero even when that pixel is pure black.
            for (int x = 60; x < 198 && !wrong; ++x) {
                const QRgb a = saved.pixel(x, 50), b = source.pixel(x + 151, 71);
                if (std::abs(qRed(a) - qRed(b)) > 30 || std::abs(qGreen(a) - qGreen(b)) > 30) wrong = a | 1;
            }
            QCOMPARE(wrong, QRgb(0));
        }
    }

    void cancelledDialogSavesNothing() {
        TscrFrm w(Folder());
        w.Freeze(Picture());
        w.Start();
        QSignalSpy finished(&w, &TscrFrm::finished);
        Click(w, QPoint(10, 10));
        Move(w, QPoint(60, 60));
        // The real save dialog: its title, the four filters and the proposed name; cancelled.
        qv::test::WhenModal([](QWidget& d) {
            auto* dialog = qobject_cast<QFileDialog*>(&d);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Сохранить скриншот ..."));
            QCOMPARE(dialog->nameFilters(), QStringList({QStringLiteral("JPG файлы (*.jpg)"), QStringLiteral("GIF файлы (*.gif)"),
                                                         QStringLiteral("PNG файлы (*.png)"), QStringLiteral("BMP файлы (*.bmp)")}));
            QCOMPARE(dialog->defaultSuffix(), QStringLiteral("jpg"));
            // The first selected file must contain a slash followed by the proposed name pattern.
            QVERIFY(dialog->selectedFiles().value(0).contains(QRegularExpression(QStringLiteral("/\\d{6}-\\d{6}"))));
            dialog->reject();
        });
        // Earlier tests save into the same folder, so the file count is compared with its earlier
        // value instead of being expected empty.
        const int before = static_cast<int>(QDir(Folder()).entryList(QDir::Files).size());
        Click(w, QPoint(60, 60));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), QString());
        QVERIFY(!w.isVisible());
        QCOMPARE(static_cast<int>(QDir(Folder()).entryList(QDir::Files).size()), before);
    }

    void escapeCloses() {
        TscrFrm w(Folder());
        w.Freeze(Picture());
        w.Start();
        Click(w, QPoint(10, 10));
        // Escape closes the window even when a first corner has already been clicked.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }
};

QV_TEST_CLASS(TscrFrmTest)
#include "TscrFrmTest.moc"
