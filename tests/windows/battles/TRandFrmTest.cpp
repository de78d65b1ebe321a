// The random strike window: its texts from the language file, the block variants, a pick that
// follows the weights, and the weights written to the settings.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QTest>

#include "core/CLocalizer.h"
#include "core/TMyRegistry.h"
#include "windows/battles/TRandFrm.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/settings/CZoneWeightBox.h"
#include "common/TestRegistry.h"

using namespace qv;

class TRandFrmTest : public QObject {
    Q_OBJECT
private slots:
    // Loads the Russian language file once before every slot, because the window takes its
    // captions from the localizer when it is built and the expected texts below depend on it.
    void initTestCase() { Localizer().LoadFile(QV_RESOURCES_DIR "/language/QV_RUS.LNG"); }

    void textsAndVariants() {
        // The window reads and writes its zone weights through this settings object, which the
        // second slot inspects field by field.
        TMyRegistry settings("", false);
        TRandFrm w(settings);
        QCOMPARE(w.windowTitle(), QStringLiteral("Случайный удар"));
        QCOMPARE(w.Variants()->count(), 3);
        QCOMPARE(w.Variants()->currentIndex(), 0);
        QCOMPARE(w.Attack(0)->text(), QStringLiteral("Голова"));
        QCOMPARE(w.Block(4)->text(), QStringLiteral("Ноги"));
        struct Case {
            int variant;
            QString first, last;
        };
        // Each variant widens every block caption by one zone and wraps from the last zone back to
        // the first: with variant 1, block 4 reads "Ноги, Голова", and variant 2 adds a third
        // zone. The last case goes back to variant 0, so the single-zone captions must return.
        const Case cases[] = {{1, "Голова, Грудь", "Ноги, Голова"}, {2, "Голова, Грудь, Живот", "Ноги, Голова, Грудь"},
                              {0, "Голова", "Ноги"}};
        for (const Case& c : cases) {
            w.Variants()->setCurrentIndex(c.variant);
            QCOMPARE(w.Block(0)->text(), c.first);
            QCOMPARE(w.Block(4)->text(), c.last);
        }
        test::SaveScreenshot(w, QStringLiteral("random_strike"));
    }

    void pickFollowsTheWeights() {
        TMyRegistry settings("", false);
        TRandFrm w(settings);
        // Only the belly to attack and the legs to block.
        w.AttackWeights()->SetValues({0, 0, 100, 0, 0});
        w.BlockWeights()->SetValues({0, 0, 0, 0, 100});
        // Attack weights land in s1..s5 and block weights in b1..b5, numbered from one. Zone index
        // 2 is therefore s3, and the legs at index 4 are b5.
        QCOMPARE(settings.s3, 100);
        QCOMPARE(settings.s1, 0);
        QCOMPARE(settings.b5, 100);
        w.Variants()->setCurrentIndex(1);
        // With all the weight on one zone, every draw must pick it. Five draws check that the pick
        // follows the weights, and that the radio buttons show the pick. Under variant 1, block 4
        // covers the legs and then the head, so its caption starts with the legs.
        for (int i = 0; i < 5; ++i) {
            const CRandomHit::Choice c = w.Generate();
            QCOMPARE(c.attackZone, 2);
            QCOMPARE(c.blockZone, 4);
            QVERIFY(w.Attack(2)->isChecked());
            QVERIFY(w.Block(4)->isChecked());
            QVERIFY(w.Block(4)->text().startsWith(QStringLiteral("Ноги")));
        }
        // An edit typed in the weights box reaches the settings too.
        w.AttackWeights()->Edit(0)->selectAll();
        // The selectAll before typing makes the digits replace the existing 0 rather than append
        // to it. The weights box then pushes 70 straight into s1.
        QTest::keyClicks(w.AttackWeights()->Edit(0), "70");
        QCOMPARE(settings.s1, 70);
        // Clicks the first QToolButton that findChild returns, before the screenshot.
        w.findChild<QToolButton*>()->click();
        test::SaveScreenshot(w, QStringLiteral("random_strike_weights"));
    }
};

QV_TEST_CLASS(TRandFrmTest)
#include "TRandFrmTest.moc"
