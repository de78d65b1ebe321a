// The zone weight box: edit and slider of each zone stay in step, values in and out.
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "windows/common/WindowTestUtil.h"
#include "windows/settings/CZoneWeightBox.h"
#include "common/TestRegistry.h"

using qv::CZoneWeightBox;

// Tests the five-zone weight box: start values, slider and edit staying in step, text clamping,
// and setting and reading all values.
class CZoneWeightBoxTest : public QObject {
    Q_OBJECT
private slots:
    void startsAtFiftyWithZoneNames() {
        CZoneWeightBox box(QStringLiteral(" Настройка удара "));
        for (int z = 0; z < CZoneWeightBox::kZones; ++z) {
            QCOMPARE(box.Edit(z)->text(), QStringLiteral("50"));
            QCOMPARE(box.Slider(z)->value(), 50);
        }
        // Zone 0 is named for the head and zone 4 for the legs in the edits' accessible names.
        QVERIFY(box.Edit(0)->accessibleName().contains(QStringLiteral("Голова")));
        QVERIFY(box.Edit(4)->accessibleName().contains(QStringLiteral("Ноги")));
        // A fixed width keeps the screenshot the same from run to run.
        box.resize(214, box.sizeHint().height());
        qv::test::SaveScreenshot(box, QStringLiteral("zone_weight_box"));
    }

    void sliderMovesEdit() {
        CZoneWeightBox box(QStringLiteral("b"));
        // Counts valuesChanged so the test can check that one slider move emits it exactly once.
        QSignalSpy changed(&box, &CZoneWeightBox::valuesChanged);
        box.Slider(2)->setValue(73);
        QCOMPARE(box.Edit(2)->text(), QStringLiteral("73"));
        QCOMPARE(box.GetValues()[2], 73);
        QCOMPARE(changed.count(), 1);
    }

    // Each row gives the text typed, the text then shown, and the slider position. "150" is
    // clamped to 100, and letters are refused, so the edit is left empty, which shows and counts
    // as 0.
    void typedTextIsClampedAndMovesSlider_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("position");
        QTest::newRow("over 100") << "150" << "100" << 100;
        QTest::newRow("in range") << "7" << "7" << 7;
        QTest::newRow("letters refused, empty is 0") << "abc" << "0" << 0;
    }
    void typedTextIsClampedAndMovesSlider() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, position);
        CZoneWeightBox box(QStringLiteral("b"));
        QLineEdit* edit = box.Edit(1);
        // Select-all and backspace clear the starting "50"; the keys are then typed one at a time,
        // so the check runs on each keystroke.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(box.Slider(1)->value(), position);
        QCOMPARE(box.GetValues()[1], position);
    }

    // Five values set at once read back unchanged and reach both the edits and the sliders.
    void valuesRoundTrip() {
        CZoneWeightBox box(QStringLiteral("b"));
        box.SetValues({0, 10, 100, 55, 3});
        QCOMPARE(box.GetValues(), (CZoneWeightBox::Values{0, 10, 100, 55, 3}));
        QCOMPARE(box.Edit(2)->text(), QStringLiteral("100"));
        QCOMPARE(box.Slider(4)->value(), 3);
    }
};

QV_TEST_CLASS(CZoneWeightBoxTest)
#include "CZoneWeightBoxTest.moc"
