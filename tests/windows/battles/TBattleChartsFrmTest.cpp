// The battle diary's charts: opened from the diary window, they draw the diary's series for
// the chosen days (wins, losses and draws stacked; experience and damage), and follow the range.
#include <QBarSet>
#include <QChart>
#include <QDateEdit>
#include <QLabel>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QTest>
#include <memory>

#include "battles/CBattleChartSeries.h"
#include "battles/CBattleDiary.h"
#include "core/CLocalizer.h"
#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "windows/battles/TBattleChartsFrm.h"
#include "windows/battles/TbattleForm.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

using namespace qv;

namespace {

using Date = CBattleChartSeries::Date;

// dir is declared first, so the folder exists before settings and the diary use it in the
// constructor.
struct Fixture {
    test::TempDir dir;
    CResource resources{QV_RESOURCES_DIR};
    std::unique_ptr<TMyRegistry> settings;
    std::unique_ptr<TQV> data;
    CBattleDiary diary;
    test::RecordingFrame frame;
    // 1 to 24 March 2025, midday UTC: a varied record, with some days off.
    Fixture() {
        settings = std::make_unique<TMyRegistry>(dir.path(), true);
        data = std::make_unique<TQV>(*settings, resources);
        diary.Open(dir.path());
        const long long march1 = 1740830400;  // 2025-03-01 12:00 UTC
        for (int day = 0; day < 24; ++day) {
            // Days 5, 12 and 19 from the first, which are 6, 13 and 20 March, have no battles.
            if (day % 7 == 5) continue;  // a day without battles
            // From 1 to 6 battles a day, e.g. day 1 → 1 + 5 = 6 and day 2 → 1 + 10 % 6 = 5.
            const int battles = 1 + (day * 5) % 6;
            for (int b = 0; b < battles; ++b) {
                // Battles of a day start 10 minutes apart, so every id is unique.
                const std::string id = std::to_string(march1 + day * 86400LL + b * 600) + ".7";
                const int kind = (day + b) % 5;  // 0..2 won, 3 lost, 4 draw
                // Experience is recorded only for the first three kinds; the rest get 0.
                const std::string expa = kind <= 2 ? std::to_string(20 + day * 3 + b) : "0";
                // The second argument is the battle id and the third the damage, which grows by 17
                // a day and 31 per battle.
                diary.Record(Cp1251::FromUtf8("Сова"), id, std::to_string(100 + day * 17 + b * 31), "360", expa, "", 1);
                diary.Record("", "", "", "", "", kind == 3 ? "no" : "draw", 1);
            }
        }
    }
};

// Copies the set's values in order, so they can be compared as a list.
QList<qreal> Values(QBarSet* set) {
    QList<qreal> v;
    for (int i = 0; i < set->count(); ++i) v << set->at(i);
    return v;
}

}  // namespace

class TBattleChartsFrmTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // With UTC, the midday timestamps fall on the intended calendar days.
        qputenv("TZ", "UTC");
        tzset();
        Localizer().LoadFile(QV_RESOURCES_DIR "/language/QV_RUS.LNG");
    }

    void chartsDrawTheDiarysSeries() {
        Fixture f;
        TbattleForm diaryWindow(f.diary, *f.data, f.frame);
        TBattleChartsFrm* charts = diaryWindow.OpenCharts();
        QVERIFY(charts && charts->isVisible());
        // Opening again returns the same window instead of a second one.
        QCOMPARE(diaryWindow.OpenCharts(), charts);  // one window, refreshed

        // The recent range ends at the diary's last battle day.
        QCOMPARE(charts->ToEdit()->date(), QDate(2025, 3, 24));
        // 30 days ending at 24 March: six in February (23 to 28) plus 24 in March.
        QCOMPARE(charts->FromEdit()->date(), QDate(2025, 2, 23));
        QCOMPARE(charts->Days().size(), size_t(30));

        charts->SetRange({2025, 3, 1}, {2025, 3, 24});
        // The expected values come from the same series function over the diary's root, so the
        // chart must show exactly them.
        const auto expected = CBattleChartSeries::Series(f.diary.Root(), {2025, 3, 1}, {2025, 3, 24});
        QCOMPARE(charts->Days().size(), expected.size());
        const auto series = charts->BattlesChart()->series();
        QCOMPARE(series.size(), 1);
        auto* stacked = qobject_cast<QStackedBarSeries*>(series[0]);
        QVERIFY(stacked);
        const auto sets = stacked->barSets();
        QCOMPARE(sets.size(), 4);
        QCOMPARE(sets[0]->label(), QStringLiteral("Победы"));
        QCOMPARE(sets[1]->label(), QStringLiteral("Поражения"));
        QCOMPARE(sets[2]->label(), QStringLiteral("Ничьи"));
        QCOMPARE(sets[3]->label(), QStringLiteral("Без итога"));
        QList<qreal> wins, losses, draws, open, expa, damage;
        for (const auto& d : expected) {
            wins << d.wins;
            losses << d.losses;
            draws << d.draws;
            open << d.running;
            expa << static_cast<qreal>(d.expa);
            damage << static_cast<qreal>(d.damage);
        }
        QCOMPARE(Values(sets[0]), wins);
        QCOMPARE(Values(sets[1]), losses);
        QCOMPARE(Values(sets[2]), draws);
        QCOMPARE(Values(sets[3]), open);
        const auto lines = charts->ProgressChart()->series();
        QCOMPARE(lines.size(), 2);
        QList<qreal> shownExpa, shownDamage;
        for (const QPointF& p : qobject_cast<QLineSeries*>(lines[0])->points()) shownExpa << p.y();
        for (const QPointF& p : qobject_cast<QLineSeries*>(lines[1])->points()) shownDamage << p.y();
        QCOMPARE(shownExpa, expa);
        QCOMPARE(shownDamage, damage);
        // One point a day, in order.
        const auto points = qobject_cast<QLineSeries*>(lines[0])->points();
        // The x axis is in milliseconds: 86400000 is one day.
        for (int i = 1; i < points.size(); ++i) QCOMPARE(points[i].x() - points[i - 1].x(), 86400000.0);
        // The summary is the diary's own count for the same days.
        const CBattleDiary::Totals march = CBattleDiary::TotalsOf(f.diary.Root().find_child_by_attribute("year", "id", "2025"));
        QVERIFY2(charts->Summary()->text().contains(QStringLiteral("побед: %1").arg(march.wins)),
                 qPrintable(charts->Summary()->text()));
        charts->resize(960, 680);
        test::SaveScreenshot(*charts, QStringLiteral("battle_charts"));

        // The date boxes choose the range; an empty range says so.
        charts->FromEdit()->setDate(QDate(2025, 3, 6));
        charts->ToEdit()->setDate(QDate(2025, 3, 6));
        QCOMPARE(charts->Days().size(), size_t(1));
        QCOMPARE(charts->Days()[0].Battles(), 0);
        QCOMPARE(charts->Summary()->text(), QStringLiteral("За эти дни поединков нет."));
        // The full range starts at the first recorded day and counts all 24 days, the days off
        // included.
        charts->ShowAll();
        QCOMPARE(charts->FromEdit()->date(), QDate(2025, 3, 1));
        QCOMPARE(charts->Days().size(), size_t(24));
    }
};

QV_TEST_CLASS(TBattleChartsFrmTest)

#include "TBattleChartsFrmTest.moc"
