// The status bar's download animation: it moves while shown, at most one frame in kFrameMs
// (the style alone asks for one a screen refresh), and it stops drawing when hidden and
// starts again when shown.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "mainwindow/panels/CLoadAnimation.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

namespace qv {

class LoadAnimationTest : public QObject {
    Q_OBJECT

    // Counts the bar's paint events, but not those of the test's own grabs.
    struct PaintCounter : QObject {
        int paints = 0;
        bool grabbing = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && !grabbing) ++paints;
            return false;
        }
    };

    struct Host {
        QWidget window;
        CLoadAnimation* bar = nullptr;
        PaintCounter counter;
        Host() {
            auto* layout = new QVBoxLayout(&window);
            bar = new CLoadAnimation(&window);
            bar->setFixedSize(100, 16);
            layout->addWidget(bar);
            bar->installEventFilter(&counter);
            window.show();
            (void)QTest::qWaitForWindowExposed(&window, 2000);
        }
        // Paints and distinct pictures while the loop runs for ms.
        std::pair<int, int> Run(int ms) {
            counter.paints = 0;
            QElapsedTimer clock;
            clock.start();
            QImage last;
            int pictures = 0;
            while (clock.elapsed() < ms) {
                QTest::qWait(20);
                counter.grabbing = true;
                const QImage now = bar->grab().toImage();
                counter.grabbing = false;
                if (bar->isVisible() && now != last) {
                    ++pictures;
                    last = now;
                }
            }
            return {counter.paints, pictures};
        }
    };

private slots:
    void shownItMovesAtTheCappedRate() {
        Host host;
        QElapsedTimer clock;
        clock.start();
        const auto [paints, pictures] = host.Run(1500);
        const int cap = static_cast<int>(clock.elapsed() / CLoadAnimation::kFrameMs) + 2;
        QVERIFY2(paints <= cap, qPrintable(QStringLiteral("%1 paints, at most %2").arg(paints).arg(cap)));
        // It is an animation: the bar shows more than one picture.
        QVERIFY2(pictures >= 2, qPrintable(QStringLiteral("%1 pictures").arg(pictures)));
        test::SaveScreenshot(host.window, QStringLiteral("frame_load_animation"));
    }

    void hiddenItDrawsNothingAndShownAgainItMoves() {
        Host host;
        host.Run(300);
        host.bar->hide();
        QCOMPARE(host.Run(500).first, 0);
        host.bar->show();
        const auto [paints, pictures] = host.Run(1000);
        QVERIFY(paints >= 2);
        QVERIFY(pictures >= 2);
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::LoadAnimationTest)

#include "LoadAnimationTest.moc"
