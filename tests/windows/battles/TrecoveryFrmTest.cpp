// The recovery timer window in virtual time: start, ticks, the threshold notices through the
// pop-up, the end, stop, and the data taken from the game.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "battles/CRecoveryTimer.h"
#include "core/ManualEventLoop.h"
#include "model/GameSession.h"
#include "model/RecordingNotices.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/battles/TrecoveryFrm.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

using namespace qv;

class TrecoveryFrmTest : public QObject {
    Q_OBJECT
private slots:
    void runsToFullWithNotices() {
        GameSession session;
        ManualEventLoop loop;
        test::RecordingNotices notices;
        TrecoveryFrm w(session, loop);
        QCOMPARE(w.windowTitle(), QStringLiteral("Восстановление жизни ..."));
        QCOMPARE(w.Button()->text(), QStringLiteral("Включить"));
        // Before anything is entered, the maximum shows its default of 21.
        QCOMPARE(w.Value()->text(), QStringLiteral("0/21"));
        // Edit(0) is the maximum and Edit(1) the current value. Edit(2) and Edit(3) are the
        // thresholds that, with both checks on, produce the 50% notice and the 80 HP notice below.
        w.Edit(0)->setText("100");
        w.Edit(1)->setText("0");
        w.Edit(2)->setText("50");
        w.Edit(3)->setText("80");
        w.Check(0)->setChecked(true);
        w.Check(1)->setChecked(true);

        QTest::mouseClick(w.Button(), Qt::LeftButton);
        QCOMPARE(w.Button()->text(), QStringLiteral("Выключить"));
        QVERIFY(!w.Edit(0)->isEnabled());
        QCOMPARE(w.Value()->text(), QStringLiteral("0/100"));
        // 1000 ticks of 1.2 s take 0 to 100 in 1200 s, which shows as 20 minutes. Each tick adds
        // 0.1 HP, so 500 ticks reach 50.
        QCOMPARE(w.TimeLeft()->text(), QStringLiteral("20 м. 00 с."));

        loop.Advance(1200 * 500);  // 500 ticks: half
        QCOMPARE(w.Value()->text(), QStringLiteral("50/100"));
        QCOMPARE(w.TimeLeft()->text(), QStringLiteral("10 м. 00 с."));
        QCOMPARE(notices.notices, std::vector<std::string>{"Жизнь восстановлена\r\nдо 50%"});
        test::SaveScreenshot(w, QStringLiteral("recovery_timer"));

        // 300 more ticks bring the value to 80, crossing the HP threshold and adding the second
        // notice.
        loop.Advance(1200 * 300);
        QCOMPARE(notices.notices.size(), size_t(2));
        QCOMPARE(notices.notices[1], std::string("Жизнь восстановлена\r\nдо 80 HP"));

        // 250 ticks outrun the remaining 200. The value stops at 100/100, the end notice is the
        // third and last, the timer stops, and the button and edits return to their idle state.
        loop.Advance(1200 * 250);
        QCOMPARE(notices.notices.back(), std::string("Восстановление жизни\r\nзакончено"));
        QCOMPARE(notices.notices.size(), size_t(3));
        QCOMPARE(w.Value()->text(), QStringLiteral("100/100"));
        QCOMPARE(w.Button()->text(), QStringLiteral("Включить"));
        QVERIFY(w.Edit(0)->isEnabled());
        QVERIFY(!w.Timer().Running());
    }

    void stopAndTakeDataFromTheGame() {
        GameSession session;
        ManualEventLoop loop;
        TrecoveryFrm w(session, loop);
        // Nothing reported yet: the defaults stay.
        w.TakeKnownGameData();
        // With no game data reported, the defaults stay as they were.
        QCOMPARE(w.Edit(0)->text(), QStringLiteral("21"));
        QCOMPARE(w.Value()->text(), QStringLiteral("0/21"));
        // As UpdateHP(30.4, 120, 0, 6) leaves them: now, maximum, speed, tick.
        session.hp = 30;
        session.hpMax = 120;
        // The whole value 30 goes into Edit(1), and the maximum 120 goes into Edit(0).
        session.hpShown = 30.4;
        session.hpArg3 = 0;    // below 1: normal speed
        session.hpArg4 = 6;    // 0.6 s a tick
        w.TakeKnownGameData();  // what opening the window does
        QCOMPARE(w.Edit(0)->text(), QStringLiteral("120"));
        QCOMPARE(w.Edit(1)->text(), QStringLiteral("30"));
        QCOMPARE(w.Value()->text(), QStringLiteral("30/120"));  // the state line follows at once
        test::SaveScreenshot(w, QStringLiteral("recovery_from_game"));
        // hpArg3 below 1 selects the normal speed of 100.
        QCOMPARE(w.Timer().speed, 100.0);
        w.Button()->click();
        // A tick of 6 gives 600 ms per tick.
        QCOMPARE(w.Timer().IntervalMs(), 600);
        // Ten 600 ms ticks move the shown value from 30 to 31.
        loop.Advance(600 * 10);
        QCOMPARE(w.Value()->text(), QStringLiteral("31/120"));
        // Stopping puts back the value taken from the game, 30, rather than keeping 31.
        w.Button()->click();
        QCOMPARE(w.Button()->text(), QStringLiteral("Включить"));
        QCOMPARE(w.Value()->text(), QStringLiteral("30/120"));
        // After the stop, advancing virtual time changes nothing, because no tick is scheduled any
        // more.
        loop.Advance(600 * 10);
        QCOMPARE(w.Value()->text(), QStringLiteral("30/120"));
    }
};

QV_TEST_CLASS(TrecoveryFrmTest)
#include "TrecoveryFrmTest.moc"
