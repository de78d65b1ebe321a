// The request templates window: the controls a type enables, a template's round trip through
// the list and the document, the exact body each type posts, bad counts, deletion.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/CLocalizer.h"
#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "windows/battles/TZShablon.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

using namespace qv;

namespace {

// Converts a UTF-8 literal to the CP1251 bytes that the request bodies are compared against.
std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }

// Each test gets a fresh temporary directory, so templates written by one window are read back by
// the next window of the same test and by no other test. The settings and the document are built
// in the body, after dir and resources exist, because the settings take dir's path and the data
// takes both.
struct Fixture {
    test::TempDir dir;
    CResource resources{QV_RESOURCES_DIR};
    std::unique_ptr<TMyRegistry> settings;
    std::unique_ptr<TQV> data;
    Fixture() {
        settings = std::make_unique<TMyRegistry>(dir.path(), true);
        data = std::make_unique<TQV>(*settings, resources);
    }
};

// Fills the controls as a user would.
void Set(TZShablon& w, const QString& name, int type, int start, int timeOut, int ownLevel, const QString& ownCount,
         int oppLevel, const QString& oppCount, const QString& comment, int fighters, std::array<bool, 4> flags) {
    // The type is set before the other combos because changing it refills OwnLevel (8 items, or 3
    // for type 3, as the first slot checks). Setting the own level first could therefore land on
    // the wrong list.
    w.Name()->setText(name);
    w.Type()->setCurrentIndex(type);
    w.Start()->setCurrentIndex(start);
    w.TimeOut()->setCurrentIndex(timeOut);
    w.OwnLevel()->setCurrentIndex(ownLevel);
    w.OwnCount()->setText(ownCount);
    w.OpponentLevel()->setCurrentIndex(oppLevel);
    w.OpponentCount()->setText(oppCount);
    w.Comment()->setText(comment);
    w.Fighters()->setCurrentIndex(fighters);
    // flags[i] goes to Flag(i); only type 3 enables Flag(3).
    for (int i = 0; i < 4; ++i) w.Flag(i)->setChecked(flags[static_cast<size_t>(i)]);
}

// Closes the message box the next step opens.
void AnswerNextBox() {
    // A zero-delay single shot runs once the modal box's own event loop spins, so it must be
    // queued before the call that opens the box. If no modal widget is active by then, it does
    // nothing.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
}

}  // namespace

class TZShablonTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Localizer().LoadFile(QV_RESOURCES_DIR "/language/QV_RUS.LNG"); }

    void typeEnablesItsControls() {
        Fixture f;
        TZShablon w(*f.data);
        QCOMPARE(w.windowTitle(), QStringLiteral("Шаблоны заявок ..."));
        struct Case {
            int type;
            bool start, oppLevel, fighters, counts, comment, invisible;
            int ownLevels;
        };
        // One row per type. Type 0 disables every listed control and keeps 8 own levels. Types 1
        // and 2 enable the same set. Type 3 enables the fighters combo and the fourth flag,
        // disables the opponent level and both counts, and cuts the own levels to 3.
        const Case cases[] = {
            {0, false, false, false, false, false, false, 8},
            {1, true, true, false, true, true, false, 8},
            {2, true, true, false, true, true, false, 8},
            {3, true, false, true, false, true, true, 3},
        };
        for (const Case& c : cases) {
            w.Type()->setCurrentIndex(c.type);
            QCOMPARE(w.Start()->isEnabled(), c.start);
            QCOMPARE(w.OpponentLevel()->isEnabled(), c.oppLevel);
            QCOMPARE(w.Fighters()->isEnabled(), c.fighters);
            QCOMPARE(w.OwnCount()->isEnabled(), c.counts);
            QCOMPARE(w.OpponentCount()->isEnabled(), c.counts);
            QCOMPARE(w.Comment()->isEnabled(), c.comment);
            QCOMPARE(w.Flag(3)->isEnabled(), c.invisible);
            QCOMPARE(w.OwnLevel()->count(), c.ownLevels);
        }
        QCOMPARE(w.OwnLevel()->itemText(2), QStringLiteral("мой уровень +/- 1"));
    }

    void templatesRoundTripAndPostTheirBodies() {
        Fixture f;
        {
            TZShablon w(*f.data);
            // Four templates, one per type, so every body builder runs. AddTemplate returns true
            // when it stores the entry, and the new row becomes current, hence row 3 after the
            // fourth.
            Set(w, "Физ", 0, 0, 0, 0, "0", 0, "0", "", 0, {false, false, false, false});
            QVERIFY(w.AddTemplate());
            Set(w, "Группа", 2, 1, 0, 7, "3", 0, "2", "x", 0, {true, false, false, false});
            QVERIFY(w.AddTemplate());
            // For type 3, own level index 1 refers to its three-item list, not the eight-item one.
            Set(w, "Хаос", 3, 2, 4, 1, "0", 0, "0", "бой", 1, {true, true, true, true});
            QVERIFY(w.AddTemplate());
            Set(w, "Договор", 1, 0, 0, 0, "1", 0, "1", "", 0, {false, false, false, false});
            QVERIFY(w.AddTemplate());
            QCOMPARE(w.List()->count(), 4);
            QCOMPARE(w.List()->currentRow(), 3);
            test::SaveScreenshot(w, QStringLiteral("templates"));
        }
        // A new window reads them back from the document.
        TZShablon w(*f.data);
        // The first window was destroyed with its block, so these four rows can only come from
        // f.data.
        QCOMPARE(w.List()->count(), 4);
        QCOMPARE(w.List()->item(1)->text(), QStringLiteral("Группа"));
        w.List()->setCurrentRow(1);
        QCOMPARE(w.Name()->text(), QStringLiteral("Группа"));
        QCOMPARE(w.Type()->currentIndex(), 2);
        QCOMPARE(w.Start()->currentIndex(), 1);
        QCOMPARE(w.OwnLevel()->currentIndex(), 7);
        QCOMPARE(w.OwnCount()->text(), QStringLiteral("3"));
        QCOMPARE(w.OpponentCount()->text(), QStringLiteral("2"));
        QCOMPARE(w.Comment()->text(), QStringLiteral("x"));
        QVERIFY(w.Flag(0)->isChecked());
        // Selecting the type-3 row refills OwnLevel to 3 items before index 1 is applied.
        w.List()->setCurrentRow(2);
        QCOMPARE(w.Fighters()->currentIndex(), 1);
        QCOMPARE(w.OwnLevel()->count(), 3);
        QCOMPARE(w.OwnLevel()->currentIndex(), 1);
        QVERIFY(w.Flag(3)->isChecked());

        struct Case {
            int n;
            std::string body, suffix;
        };
        // Expected body and URL suffix per template index, with my_id taken from BuildRequest's
        // second argument. For template 1, start index 1 becomes startime=600, own level 7 becomes
        // levellogin1=99, and flag 0 becomes k=1. For template 2, start index 2 becomes
        // startime2=900 and timeout index 4 becomes timeout=5; its open and cmt values appear
        // percent-encoded, unlike template 1's. Each suffix repeats the body's level value.
        const Case cases[] = {
            {0, "level=fiz&my_id=abc&open=" + W("Подать заявку"), "?level=fiz"},
            {1,
             "level=group&my_id=abc&timeout=1&startime=600&nlogin1=3&levellogin1=99&nlogin2=2&levellogin2=0&k=1&cmt=x"
             "&open=" + W("Начнем месилово! :)"),
             "?level=group"},
            {2,
             "level=haos&my_id=abc&startime2=900&timeout=5&levellogin1=3&k=1&nlogin=1&travma=on&mut_clever=on"
             "&mut_hidden=on&open=%CF%EE%E4%E0%F2%FC+%E7%E0%FF%E2%EA%F3&cmt=%E1%EE%E9&all=0",
             "?level=haos"},
        };
        for (const Case& c : cases) {
            const BattleRequest r = w.Templates().BuildRequest(c.n, "abc");
            QCOMPARE(r.body, c.body);
            QCOMPARE(r.suffix, c.suffix);
        }
        // The contract type posts nothing and says so.
        MessageBoxCapture boxes;
        // While boxes is alive it records message boxes instead of showing them, so the contract
        // template's message is checked without a timer.
        QVERIFY(w.Templates().BuildRequest(3, "abc").Empty());
        QCOMPARE(boxes.Boxes().size(), size_t(1));
        QVERIFY(boxes.Boxes()[0].text.find("Not worked yet...") != std::string::npos);
        // An index past the four stored templates also gives an empty request.
        QVERIFY(w.Templates().BuildRequest(9, "abc").Empty());
    }

    void saveBadCountsAndDelete() {
        Fixture f;
        TZShablon w(*f.data);
        for (const char* name : {"A", "B", "C"}) {
            Set(w, name, 2, 0, 0, 0, "1", 0, "1", "", 0, {false, false, false, false});
            QVERIFY(w.AddTemplate());
        }
        // An empty count is no number: a message, nothing written.
        w.List()->setCurrentRow(0);
        // An empty own count fails to parse, so SaveTemplate shows a message and returns false.
        // Each box needs its own AnswerNextBox, queued before the call that opens it.
        w.OwnCount()->setText("");
        AnswerNextBox();
        QVERIFY(!w.SaveTemplate());
        BattleTemplate t;
        // Template 0 still holds its stored count of 1, showing that the failed save wrote
        // nothing.
        QVERIFY(w.Templates().Select(0, t));
        QCOMPARE(t.myTeamCount, 1);
        AnswerNextBox();
        // AddTemplate checks the same field and refuses as well, leaving three templates.
        QVERIFY(!w.AddTemplate());
        QCOMPARE(w.Templates().Count(), 3);

        // Deleting the first: the list and the document agree, and saving the new first entry
        // changes the template it shows.
        w.List()->setCurrentRow(0);
        // After deleting row 0, the selection moves to the new row 0 and its template "B" is
        // loaded into the controls. Saving then overwrites document entry 0, which shows that list
        // rows and document indices still line up.
        w.DeleteTemplate();
        QCOMPARE(w.List()->count(), 2);
        QCOMPARE(w.List()->currentRow(), 0);
        QCOMPARE(w.Name()->text(), QStringLiteral("B"));
        w.Name()->setText("B2");
        w.OwnCount()->setText("4");
        QVERIFY(w.SaveTemplate());
        QCOMPARE(w.List()->item(0)->text(), QStringLiteral("B2"));
        QVERIFY(w.Templates().Select(0, t));
        QCOMPARE(t.caption, std::string("B2"));
        QCOMPARE(t.myTeamCount, 4);
        QVERIFY(w.Templates().Select(1, t));
        QCOMPARE(t.caption, std::string("C"));
    }
};

QV_TEST_CLASS(TZShablonTest)
#include "TZShablonTest.moc"
