// The battle diary window: the tree by year, month and day, the day's rows, totals per node,
// the log and analysis addresses, deletion with the Delete key.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "battles/CBattleDiary.h"
#include "core/CLocalizer.h"
#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "windows/battles/TbattleForm.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

using namespace qv;

namespace {

// Four battles spread over two years, with two on one day, plus one started record that is never
// completed. This gives every tree level more than one node or row to total.
struct Fixture {
    test::TempDir dir;
    CResource resources{QV_RESOURCES_DIR};
    std::unique_ptr<TMyRegistry> settings;
    std::unique_ptr<TQV> data;
    CBattleDiary diary;
    test::RecordingFrame frame;
    Fixture() {
        settings = std::make_unique<TMyRegistry>(dir.path(), true);
        data = std::make_unique<TQV>(*settings, resources);
        diary.Open(dir.path());
        // 5 and 6 March 2024 (two battles on the 5th), 2 January 2025; all at midday UTC.
        Add("1709640000.11", "120", "40", "35", "", 0);   // 2024-03-05, won on completion
        // Add records the start, then a second Record with empty fields completes the battle with
        // its outcome. This happens only when the outcome is non-empty or the experience is above
        // zero. So "35" with an empty outcome completes as a win, "no" completes as a loss, and
        // the "-50" battle gets no second call and stays running.
        Add("1709643600.12", "80", "90", "0", "no", 1);   // 2024-03-05, lost
        Add("1709726400.13", "200", "10", "-50", "", 0);  // 2024-03-06, still running
        Add("1735819200.14", "10", "5", "3", "", 2);      // 2025-01-02
        diary.Record("x", "1735819300.15", "1", "1", "1", "", 0);  // started, never completed
    }
    void Add(const char* id, const char* damage, const char* hp, const char* expa, const char* outcome, int city) {
        diary.Record(Cp1251::FromUtf8("Сова"), id, damage, hp, expa, "", city);
        if (std::string(outcome) != "" || std::atoi(expa) > 0) diary.Record("", "", "", "", "", outcome, city);
    }
};

// Walks the tree one level per path element, matching column 0 text and starting from the
// top-level items. If several children share a text, the last one wins. Returns nullptr as soon as
// a level has no match.
QTreeWidgetItem* Find(QTreeWidget* tree, const QStringList& path) {
    QTreeWidgetItem* item = nullptr;
    for (const QString& p : path) {
        const int n = item ? item->childCount() : tree->topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem* c = item ? item->child(i) : tree->topLevelItem(i);
            if (c->text(0) == p) next = c;
        }
        if (!next) return nullptr;
        item = next;
    }
    return item;
}

}  // namespace

class TbattleFormTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // TZ is set to UTC before tzset, so the stored timestamps show as 12:00 and fall on the
        // expected days on any machine.
        qputenv("TZ", "UTC");
        tzset();
        Localizer().LoadFile(QV_RESOURCES_DIR "/language/QV_RUS.LNG");
    }

    void emptyDiarySaysWhereRecordsComeFrom() {
        test::TempDir dir;
        CResource resources{QV_RESOURCES_DIR};
        TMyRegistry settings(dir.path(), true);
        TQV data(settings, resources);
        CBattleDiary diary;
        diary.Open(dir.path());
        test::RecordingFrame frame;
        TbattleForm w(diary, data, frame);
        w.show();
        // The hint depends on state: an empty diary says no battles exist yet, while a filled
        // diary with no day chosen asks for a day.
        QVERIFY(test::ShowsEmptyHint(*w.List(), QStringLiteral("Поединков пока нет")));
        test::SaveScreenshot(w, QStringLiteral("TbattleForm_empty"));
        // With records the list asks for a day instead.
        Fixture f;
        TbattleForm filled(f.diary, *f.data, f.frame);
        filled.show();
        QVERIFY(test::ShowsEmptyHint(*filled.List(), QStringLiteral("Выберите день")));
    }

    void treeRowsAndTotals() {
        Fixture f;
        TbattleForm w(f.diary, *f.data, f.frame);
        // One top-level node per year. Until a node is selected, every total shows "-", and the
        // log button stays off because no row is current.
        QCOMPARE(w.Tree()->topLevelItemCount(), 2);
        for (int i = 0; i < 5; ++i) QCOMPARE(w.Total(i)->text(), QStringLiteral("-"));
        QVERIFY(!w.LogButton()->isEnabled());

        struct Case {
            QStringList path;
            QStringList totals;  // damage, hp, wins, losses, experience
            int rows;
        };
        // Totals add up every battle under the node. The running battle's -50 experience counts as
        // 50, so 2024 gives 35+0+50=85, and its damage is 120+80+200=400. On 2 January, the
        // started-only record adds 1 damage, 1 hp and 1 experience and a second row, but no win or
        // loss: 10+1=11 damage, 3+1=4 experience, 1 win.
        const Case cases[] = {
            {{"2024"}, {"400", "140", "1", "1", "85"}, 0},
            {{"2024", "Март"}, {"400", "140", "1", "1", "85"}, 0},
            {{"2024", "Март", "5"}, {"200", "130", "1", "1", "35"}, 2},
            {{"2024", "Март", "6"}, {"200", "10", "0", "0", "50"}, 1},
            {{"2025", "Январь", "2"}, {"11", "6", "1", "0", "4"}, 2},
        };
        for (const Case& c : cases) {
            QTreeWidgetItem* node = Find(w.Tree(), c.path);
            QVERIFY2(node, qPrintable(c.path.join('/')));
            w.Tree()->setCurrentItem(node);
            QStringList totals;
            for (int i = 0; i < 5; ++i) totals << w.Total(i)->text();
            QCOMPARE(totals, c.totals);
            QCOMPARE(w.List()->topLevelItemCount(), c.rows);
        }

        // The earlier battle comes first. City 0 shows the capital's caption, and city 1 is
        // checked against TQV's own caption for it.
        w.Tree()->setCurrentItem(Find(w.Tree(), {"2024", "Март", "5"}));
        QTreeWidgetItem* first = w.List()->topLevelItem(0);
        QCOMPARE(first->text(0), QStringLiteral("05.03.2024 12:00"));
        QCOMPARE(first->text(1), QStringLiteral("Столица"));
        QCOMPARE(first->text(5), QStringLiteral("победа"));
        QCOMPARE(w.List()->topLevelItem(1)->text(5), QStringLiteral("поражение"));
        QCOMPARE(w.List()->topLevelItem(1)->text(1), QString::fromStdString(f.data->CaptionOfCity(1)));
        // Sorting by experience puts the lost battle first.
        w.List()->sortByColumn(4, Qt::AscendingOrder);
        // Ascending by experience puts the lost battle's "0" above the won battle's "35".
        QCOMPARE(w.List()->topLevelItem(0)->text(4), QStringLiteral("0"));
        w.show();  // showing reads the diary again and keeps the day
        QCOMPARE(w.List()->topLevelItemCount(), 2);

        // After the sort, row 1 is the won battle, so both addresses end with its id.
        w.List()->setCurrentItem(w.List()->topLevelItem(1));
        QVERIFY(w.LogButton()->isEnabled());
        w.OpenLog();
        w.OpenAnalysis();
        test::SaveScreenshot(w, QStringLiteral("battle_diary"));
        // RecordingFrame collects each opened address as a tab instead of opening it: the log
        // first, then the analysis.
        QCOMPARE(f.frame.tabs.size(), size_t(2));
        QCOMPARE(f.frame.tabs[0], QStringLiteral("http://capitalcity.arenagame.com/logs.pl?log=1709640000.11"));
        QCOMPARE(f.frame.tabs[1], QStringLiteral("http://capitalcity.arenagame.com/logs.pl?analiz=1709640000.11"));
    }

    void deleteKeyRemovesABattle() {
        Fixture f;
        TbattleForm w(f.diary, *f.data, f.frame);
        w.show();
        w.activateWindow();
        // Key events reach the list only in an active window, so the test waits for activation
        // before sending Delete.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Tree()->setCurrentItem(Find(w.Tree(), {"2024", "Март", "5"}));
        w.List()->setFocus();
        w.List()->setCurrentItem(w.List()->topLevelItem(0));
        // Delete removes the current row, the 120-damage battle, leaving only the 80-damage one
        // for the 5th.
        QTest::keyClick(w.List(), Qt::Key_Delete);
        QCOMPARE(w.List()->topLevelItemCount(), 1);
        QCOMPARE(w.Total(0)->text(), QStringLiteral("80"));
        // The diary root's total shows the record itself is gone: the remaining damage is
        // 10+1+200+80.
        QCOMPARE(CBattleDiary::TotalsOf(f.diary.Root()).damage, 10 + 1 + 200 + 80);
        // The battle still running stays: it is completed later.
        w.Tree()->setCurrentItem(Find(w.Tree(), {"2025", "Январь", "2"}));
        // Only the started-only record on that day has "1" in the third column; the completed
        // battle shows 10 there.
        for (int i = 0; i < w.List()->topLevelItemCount(); ++i)
            if (w.List()->topLevelItem(i)->text(2) == QStringLiteral("1")) w.List()->setCurrentItem(w.List()->topLevelItem(i));
        // DeleteSelected leaves that record in place, so both rows remain.
        w.DeleteSelected();
        QCOMPARE(w.List()->topLevelItemCount(), 2);
    }
};

QV_TEST_CLASS(TbattleFormTest)
#include "TbattleFormTest.moc"
