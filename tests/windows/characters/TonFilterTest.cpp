// The online filter dialog: its texts, the controls the boxes enable, the round trip of a
// filter through the dialog into the online list and back, Cancel.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "core/CLocalizer.h"
#include "model/COnlineUsers.h"
#include "windows/characters/TonFilter.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

using namespace qv;

class TonFilterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Localizer().LoadFile(QV_RESOURCES_DIR "/language/QV_RUS.LNG"); }

    void roundTripThroughTheOnlineList() {
        auto online = std::make_shared<COnlineUsers>();
        TonFilter dialog(online);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Фильтр"));
        QCOMPARE(dialog.Master()->text(), QStringLiteral("Включить фильтр"));
        QCOMPARE(dialog.Categories()->count(), 5);
        // All off at start: the group and the edits are disabled.
        QVERIFY(!dialog.Conditions()->isEnabled());
        dialog.Master()->setChecked(true);
        QVERIFY(dialog.Conditions()->isEnabled());
        QVERIFY(!dialog.LevelEdit()->isEnabled());
        dialog.Levels()->setChecked(true);
        QVERIFY(dialog.LevelEdit()->isEnabled());
        dialog.LevelEdit()->setText(" 5-12 ");
        dialog.Injury()->setChecked(true);
        dialog.Category()->setChecked(true);
        dialog.Categories()->setCurrentIndex(3);
        test::SaveScreenshot(dialog, QStringLiteral("online_filter"));
        dialog.findChild<QDialogButtonBox*>()->buttons().at(0)->click();  // OK
        OnlineFilter f = online->Filter();
        QVERIFY(f.FilterEnabled);
        QCOMPARE(f.FilterAlign, 4);
        QCOMPARE(f.FilterTravma, 1);
        QCOMPARE(f.FilterMinLevel, 5);
        QCOMPARE(f.FilterMaxLevel, 12);

        // Shown again it holds the filter; a half-read level text keeps what was read.
        TonFilter again(online);
        QVERIFY(again.Master()->isChecked());
        QVERIFY(again.Injury()->isChecked());
        QCOMPARE(again.Categories()->currentIndex(), 3);
        QCOMPARE(again.LevelEdit()->text(), QStringLiteral("5-12"));
        again.LevelEdit()->setText("7-x");
        again.Category()->setChecked(false);
        again.Apply();
        f = online->Filter();
        QCOMPARE(f.FilterMinLevel, 7);
        QCOMPARE(f.FilterMaxLevel, 12);
        QCOMPARE(f.FilterAlign, -1);

        // Cancel changes nothing; the master box off clears only the switch.
        again.Master()->setChecked(false);
        again.findChild<QDialogButtonBox*>()->buttons().at(1)->click();
        QVERIFY(online->Filter().FilterEnabled);
        again.Apply();
        QVERIFY(!online->Filter().FilterEnabled);
        QCOMPARE(online->Filter().FilterMinLevel, 7);
    }
};

QV_TEST_CLASS(TonFilterTest)
#include "TonFilterTest.moc"
