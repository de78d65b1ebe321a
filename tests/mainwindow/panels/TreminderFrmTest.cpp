// The notice pop-up in virtual time: fade-in to 85 %, ten seconds, fade-out; a second notice
// starts over; clicks close it; its look at the corner of the work area.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QTest>

#include "core/ManualEventLoop.h"
#include "mainwindow/panels/CNoticeLayout.h"
#include "mainwindow/panels/TreminderFrm.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

namespace qv {

class TreminderFrmTest : public QObject {
    Q_OBJECT
private slots:
    void fadesInStaysTenSecondsAndFadesOut() {
        ManualEventLoop loop;
        TreminderFrm w(&loop);
        w.ShowNotice("Персонаж Сова вошёл в игру");
        QVERIFY(w.isVisible());
        QCOMPARE(w.Level(), 0);
        loop.Advance(16 * 20);
        QCOMPARE(w.Level(), 80);
        QVERIFY(w.Fading());
        loop.Advance(20);
        QCOMPARE(w.Level(), 85);  // 17 ticks: 85 %
        QCOMPARE(qRound(w.windowOpacity() * 255), 216);
        loop.Advance(20);
        QCOMPARE(w.Level(), 85);  // the step past 85 stops the fade
        QVERIFY(!w.Fading());
        loop.Advance(10000 - 18 * 20 - 1);
        QVERIFY(w.Displaying());
        loop.Advance(1);
        QVERIFY(!w.Displaying());
        QCOMPARE(w.Step(), -5);
        loop.Advance(17 * 20);
        QVERIFY(w.isVisible());  // at 0 now; the next tick hides it
        loop.Advance(20);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.Fading());
    }

    void secondNoticeReplacesTheFirstAndCountsAgain() {
        ManualEventLoop loop;
        TreminderFrm w(&loop);
        w.ShowNotice("первое");
        loop.Advance(5000);
        w.ShowNotice("второе");
        QCOMPARE(w.Text(), QStringLiteral("второе"));
        QCOMPARE(w.Level(), 0);
        QCOMPARE(w.Step(), 5);
        loop.Advance(9999);  // 15 s after the first, 9.999 s after the second
        QVERIFY(w.Displaying());
        QCOMPARE(w.Level(), 85);
        loop.Advance(1);
        QVERIFY(!w.Displaying());
        QCOMPARE(w.Shown().size(), 2u);
    }

    void clicksClose_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("restores");
        QTest::newRow("right") << int(Qt::RightButton) << true << false;
        QTest::newRow("left brings the program back") << int(Qt::LeftButton) << true << true;
        QTest::newRow("middle does nothing") << int(Qt::MiddleButton) << false << false;
    }
    void clicksClose() {
        QFETCH(int, button);
        QFETCH(bool, closes);
        QFETCH(bool, restores);
        ManualEventLoop loop;
        TreminderFrm w(&loop);
        bool restored = false;
        w.OnLeftClick = [&] { restored = true; };
        w.ShowNotice("x");
        loop.Advance(5 * 20);  // fading in, at 25 %
        QCOMPARE(w.Level(), 25);
        QTest::mouseClick(&w, Qt::MouseButton(button), {}, QPoint(75, 50));
        QCOMPARE(restored, restores);
        if (!closes) {
            QCOMPARE(w.Step(), 5);
            return;
        }
        // The fade-in turns into a fade-out from where it was.
        QVERIFY(!w.Displaying());
        QCOMPARE(w.Step(), -5);
        loop.Advance(20);
        QCOMPARE(w.Level(), 20);
        loop.Advance(5 * 20);
        QVERIFY(!w.isVisible());
    }

    // The notice takes the bottom-right corner of the work area it is given and never leaves
    // it: a second screen to the right, a panel on the left, a work area smaller than itself.
    void staysInsideTheWorkArea_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("laptop") << QRect(0, 0, 1366, 728) << QRect(1216, 628, 150, 100);
        QTest::newRow("second screen") << QRect(1366, 0, 1920, 1040) << QRect(3136, 940, 150, 100);
        QTest::newRow("panel on the left") << QRect(48, 0, 1318, 768) << QRect(1216, 668, 150, 100);
        QTest::newRow("tiny") << QRect(10, 20, 100, 60) << QRect(10, 20, 150, 100);
    }
    void staysInsideTheWorkArea() {
        QFETCH(QRect, area);
        QFETCH(QRect, expected);
        const QRect r = TreminderFrm::CornerIn(area);
        QCOMPARE(r, expected);
        if (area.width() >= r.width() && area.height() >= r.height()) QVERIFY(area.contains(r));
    }

    // A notice's own line breaks start new lines and every laid-out line fits the text box in
    // the font it is drawn with, so no word loses its last letters at the right edge.
    void linesFitTheBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QStringList>("firstLines");
        const QString message = QStringLiteral("Получено сообщение от:\r\nВетерок\r\nСпасибо, жду у ворот");
        for (int px : {11, 13, 16}) {
            QTest::addRow("private message, %d px", px)
                << message << px << QStringList{QStringLiteral("Ветерок")};
            QTest::addRow("bare LF and CR, %d px", px)
                << QStringLiteral("Восстановление жизни\nзакончено\rСова") << px
                << QStringList{QStringLiteral("закончено"), QStringLiteral("Сова")};
            QTest::addRow("one word wider than the box, %d px", px)
                << QStringLiteral("Превысокомногорассмотрительствующий\r\nдалее") << px << QStringList{};
        }
    }
    void linesFitTheBox() {
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(QStringList, firstLines);
        QFont font = QApplication::font();
        font.setPixelSize(pixelSize);
        const QFontMetrics fm(font);
        const QRect box = TreminderFrm::TextBox();
        const std::vector<CNoticeLayout::Line> lines = CNoticeLayout::LayOut(text, font, box);
        QVERIFY(!lines.empty());
        QStringList texts;
        for (const CNoticeLayout::Line& line : lines) {
            QVERIFY2(fm.horizontalAdvance(line.text) <= box.width(), qPrintable(line.text));
            QVERIFY(box.contains(line.rect));
            QVERIFY(!line.text.contains(QLatin1Char('\r')) && !line.text.contains(QLatin1Char('\n')) &&
                    !line.text.contains(QChar::LineSeparator));
            texts << line.text;
        }
        // A line of its own for each part that follows a break (when nothing was cut off).
        if (!texts.last().endsWith(QChar(0x2026)))
            for (const QString& part : firstLines) QVERIFY2(texts.contains(part), qPrintable(texts.join(QLatin1Char('|'))));
        // Nothing is lost but what the ellipsis stands for.
        const QString shown = texts.join(QString());
        QString all = CNoticeLayout::WithLineSeparators(text);
        all.remove(QChar::LineSeparator).remove(QLatin1Char(' '));
        QString joined = shown;
        joined.remove(QLatin1Char(' '));
        if (joined.endsWith(QChar(0x2026))) {
            joined.chop(1);
            QVERIFY(all.startsWith(joined));
        } else {
            QCOMPARE(joined, all);
        }
    }

    // More lines than the box holds: the last one that fits ends in an ellipsis.
    void overflowEndsInAnEllipsis() {
        QFont font = QApplication::font();
        font.setPixelSize(13);
        const QRect box = TreminderFrm::TextBox();
        const auto lines = CNoticeLayout::LayOut(QStringLiteral("а\r\nб\r\nв\r\nг\r\nд\r\nе\r\nж\r\nз"), font, box);
        QCOMPARE(static_cast<int>(lines.size()), box.height() / QFontMetrics(font).lineSpacing());
        QCOMPARE(lines.front().text, QStringLiteral("а"));
        QVERIFY2(lines.back().text.endsWith(QChar(0x2026)), qPrintable(lines.back().text));
        QVERIFY(lines.back().rect.bottom() <= box.bottom());
    }

    void paintsAtTheCornerWithoutTakingTheFocus() {
        ManualEventLoop loop;
        TreminderFrm w(&loop);
        QVERIFY(w.windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(w.testAttribute(Qt::WA_ShowWithoutActivating));
        w.ShowNotice("Приват от Ветерок: очень длинное сообщение, которое не помещается в окне уведомления, "
                     "поэтому оно обрезается многоточием в конце последней строки, и больше ничего не видно & всё");
        QCOMPARE(w.size(), QSize(150, 100));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(w.geometry().bottomRight(), area.bottomRight());
        QVERIFY(QApplication::focusWidget() == nullptr);
        const QImage img = w.grab().toImage();
        QCOMPARE(img.pixelColor(140, 5), QColor(0x00, 0x33, 0x66));   // heading band
        QCOMPARE(img.pixelColor(147, 97), QColor(0x40, 0x9F, 0xFF));  // body, outside the text
        // Nothing is drawn below the text area.
        for (int x = 0; x < 150; ++x) QCOMPARE(img.pixelColor(x, 97), QColor(0x40, 0x9F, 0xFF));
        test::SaveScreenshot(w, QStringLiteral("notice_popup"));
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::TreminderFrmTest)

#include "TreminderFrmTest.moc"
