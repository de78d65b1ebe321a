// The tracked characters window over a real users document: sections, characters, the refresh
// cycle with its progress and notices, the period edit, the properties dialog and the side
// panel's page.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <functional>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/CLocalizer.h"
#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/Cp1251.h"
#include "core/ManualEventLoop.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "model/CTrackedRefresh.h"
#include "model/RecordingNotices.h"
#include "windows/characters/CUsersStack.h"
#include "windows/characters/TPersonEdit.h"
#include "windows/characters/TPersonFrm.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"
#include "common/BrowserEval.h"

using namespace qv;

namespace {

// This converts a UTF-8 literal to Windows-1251 bytes. Logins are compared in that form, for
// example the login a queued download carries.
std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }

// Three sections: Друзья (Сова, timer on, notices for entering), Враги (Мрак), Должники (Тихон).
const char* kPersones =
    "<section title='Друзья'><pers Login='Сова' SID='1' Timer='1' Sty0='0' Sty1='0' Sty2='1' Sty3='1' Sty4='0'/></section>"
    "<section title='Враги'><pers Login='Мрак' SID='2' Level='9' Timer='0' Sty0='0' Sty1='0' Sty2='0' Sty3='0' Sty4='0'/></section>"
    "<section title='Должники'><pers Login='Тихон' SID='3' Timer='0' Sty0='0' Sty1='0' Sty2='0' Sty3='0' Sty4='0'/></section>";

// This builds a short-info answer as CRLF-ended key=value lines with id 77 and level 8. For
// example, Info("Ласточка", "Зал воинов") later fills column 0 with 77 and column 7 with the room.
std::string Info(const char* login, const char* room) {
    return W((std::string("login=") + login + "\r\nid=77\r\nlevel=8\r\nroom_name=" + room + "\r\n").c_str());
}

// Downloads the test answers by hand, through the loop as a worker's end would arrive.
class HeldDownloads {
public:
    // The global short-info fetch is swapped for one that only queues each login with its
    // callback. The fetch in place before is kept, and the destructor puts it back.
    explicit HeldDownloads(ManualEventLoop& loop) : loop_(loop) {
        previous_ = CBKUser::SetShortInfoFetch([this](const std::string& login, std::function<void(const std::string&)> done) {
            pending.push_back({login, std::move(done)});
        });
    }
    ~HeldDownloads() { CBKUser::SetShortInfoFetch(std::move(previous_)); }
    // This answers the oldest queued request. The callback is posted to the manual loop and run at
    // once, so it arrives through the loop rather than inside the caller. An empty queue fails the
    // test.
    void Finish(const std::string& text) {
        QVERIFY(!pending.empty());
        auto done = std::move(pending.front().second);
        pending.erase(pending.begin());
        loop_.Post([done = std::move(done), text] { done(text); });
        loop_.RunPending();
    }
    // Pending requests in the order they were made, each a login with its completion callback.
    std::vector<std::pair<std::string, std::function<void(const std::string&)>>> pending;

private:
    ManualEventLoop& loop_;
    CBKUser::ShortInfoFetch previous_;
};

// A program folder of its own with the tracked list in users.xml.
struct Fixture {
    test::TempDir dir;
    CResource resources{QV_RESOURCES_DIR};
    // These are held by pointer so the constructor body builds them after dir and resources exist.
    // Reverse destruction order then destroys data before settings, and both before dir.
    std::unique_ptr<TMyRegistry> settings;
    std::unique_ptr<TQV> data;
    test::RecordingFrame frame;
    ManualEventLoop loop;
    Fixture() {
        settings = std::make_unique<TMyRegistry>(dir.path(), true);
        data = std::make_unique<TQV>(*settings, resources);
        // Copies of each section in kPersones are appended to the persones section of the users
        // document. The window then reads three sections with one character each.
        pugi::xml_node persones = TQV::Section(data->usersDocument, "persones");
        pugi::xml_document part;
        part.load_string(kPersones);
        for (pugi::xml_node s : part.children()) persones.append_copy(s);
    }
};

// This collects one column's text from each top-level row, top to bottom.
QStringList Column(QTreeWidget* list, int column) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(column);
    return out;
}

}  // namespace

class TPersonFrmTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SetResourceFolder(QV_RESOURCES_DIR);
        // The Russian language file makes the captions and messages compared below Russian.
        Localizer().LoadFile(QV_RESOURCES_DIR "/language/QV_RUS.LNG");
    }

    void emptyListSaysHowToBegin() {
        test::TempDir dir;
        CResource resources{QV_RESOURCES_DIR};
        TMyRegistry settings(dir.path(), true);
        TQV data(settings, resources);
        test::RecordingFrame frame;
        ManualEventLoop loop;
        // With false, no side panel is registered with the frame. The side-panel test passes true.
        TPersonFrm w(settings, data, frame, loop, false);
        QCOMPARE(w.List()->topLevelItemCount(), 0);
        // An empty list shows a hint that names the create command.
        QVERIFY(test::ShowsEmptyHint(*w.List(), QStringLiteral("Создать")));
        test::SaveScreenshot(w, QStringLiteral("TPersonFrm_empty"));
    }

    void sectionsAndTheRootList() {
        Fixture f;
        // The window starts a refresh cycle when it is created. Installing HeldDownloads first
        // queues that request instead of fetching it.
        HeldDownloads downloads(f.loop);
        TPersonFrm w(*f.settings, *f.data, f.frame, f.loop, false);
        QCOMPARE(w.windowTitle(), QStringLiteral("Персонажи"));
        QTreeWidgetItem* root = w.Sections()->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("Все персонажи"));
        // The root, Все персонажи, has the three sections as children in file order.
        QCOMPARE(root->childCount(), 3);
        // The root lists every character; a section only its own.
        QCOMPARE(Column(w.List(), 1), (QStringList{"Сова", "Мрак", "Тихон"}));
        // Section indexes count the root's children from 0, so 1 is Враги. Column 2 then shows
        // Мрак's Level attribute, 9.
        w.SelectSection(1);
        QCOMPARE(Column(w.List(), 1), QStringList{"Мрак"});
        QCOMPARE(w.List()->topLevelItem(0)->text(2), QStringLiteral("9"));
        QCOMPARE(w.List()->topLevelItem(0)->text(9), QStringLiteral("-"));

        // A new section is appended as index 3. RenameSection then renames it by that index and
        // returns true on success.
        w.AddSection(QStringLiteral("Союзники"));
        QCOMPARE(root->childCount(), 4);
        QVERIFY(w.RenameSection(3, QStringLiteral("Кланы")));
        QCOMPARE(w.Sections()->topLevelItem(0)->child(3)->text(0), QStringLiteral("Кланы"));

        // Deleting the middle section takes its character; the later one moves down with it.
        w.SelectSection(2);
        // Должники is selected at index 2. Deleting Враги at index 1 moves the selection to 1, so
        // it still points at Должники, and Мрак goes with his section.
        w.DeleteSection(1);
        QCOMPARE(w.Sections()->topLevelItem(0)->childCount(), 3);
        QCOMPARE(w.Section(), 1);
        QCOMPARE(Column(w.List(), 1), QStringList{"Тихон"});
        // Save writes the sections back into usersDocument. The second section must now be
        // Должники holding Тихон, and the last one Кланы.
        w.Save();
        pugi::xml_node persones = TQV::Section(f.data->usersDocument, "persones");
        QCOMPARE(QString::fromUtf8(persones.child("section").next_sibling().attribute("title").value()),
                 QStringLiteral("Должники"));
        QCOMPARE(QString::fromUtf8(persones.child("section").next_sibling().child("pers").attribute("Login").value()),
                 QStringLiteral("Тихон"));
        QCOMPARE(QString::fromUtf8(persones.last_child().attribute("title").value()), QStringLiteral("Кланы"));
        test::SaveScreenshot(w, QStringLiteral("person_frm"));
    }

    void createCharacterWarnsAndStartsARefresh() {
        Fixture f;
        HeldDownloads downloads(f.loop);
        test::RecordingNotices notices;
        // The capture records message boxes instead of showing them, so warnings can be checked by
        // text.
        MessageBoxCapture boxes;
        TPersonFrm w(*f.settings, *f.data, f.frame, f.loop, false);
        // The creation cycle asked for Сова, the only character with a timer. Answering it empties
        // the queue before new requests are counted.
        downloads.Finish(Info("Сова", ""));  // the first cycle at creation
        CBKUser edited;
        edited.Login = W("Ласточка");
        edited.Notes = "до среды";
        edited.CreditKind = 0;
        edited.CreditSum = 40;

        // No section selected (the root): the warning, nothing added.
        QCOMPARE(w.AddCharacter(edited), -1);
        // With the root selected, AddCharacter returns -1, shows exactly one warning and adds
        // nothing.
        QCOMPARE(boxes.Boxes().size(), size_t(1));
        QVERIFY(boxes.Boxes()[0].text.find("Выбирете категорию") != std::string::npos);

        w.SelectSection(0);
        const int index = w.AddCharacter(edited);
        // The index counts the whole user list, after the three from the file, not the section.
        // The section's list shows Сова, then Ласточка.
        QCOMPARE(index, 3);
        QCOMPARE(Column(w.List(), 1), (QStringList{"Сова", "Ласточка"}));
        QCOMPARE(w.Users().Item(index)->Notes, std::string("до среды"));
        QCOMPARE(w.Users().Item(index)->CreditSum, 40.0);
        // Adding queues exactly one download, for the new login, and the status says it is
        // loading.
        QCOMPARE(downloads.pending.size(), size_t(1));
        QCOMPARE(downloads.pending[0].first, W("Ласточка"));
        QCOMPARE(w.Status(), QStringLiteral("Загрузка данных персонажа Ласточка"));
        // The answer fills the room (column 7) and id (column 0) of row 1, and the status turns to
        // "finished".
        downloads.Finish(Info("Ласточка", "Зал воинов"));
        QCOMPARE(w.Status(), QStringLiteral("Загрузка данных персонажа Ласточка завершена."));
        QCOMPARE(w.List()->topLevelItem(1)->text(7), QStringLiteral("Зал воинов"));
        QCOMPARE(w.List()->topLevelItem(1)->text(0), QStringLiteral("77"));

        // The same login again: the warning, nothing added.
        QCOMPARE(w.AddCharacter(edited), -1);
        // The same login a second time returns -1 with a warning, and the count stays at 4.
        QVERIFY(boxes.Boxes().back().text.find("Персонаж с таким именем уже существет!") != std::string::npos);
        QCOMPARE(w.Users().Count(), 4);

        // Editing keeps the dialog's own fields; deleting goes at once.
        CBKUser changed = *w.Users().Item(index);
        // The stored record is copied, changed and applied by index. Column 10 then shows the
        // enabled timer as 1.
        changed.Notes = "вернул";
        changed.TimerEnabled = 1;
        w.ApplyEdit(index, changed);
        QCOMPARE(w.Users().Item(index)->Notes, std::string("вернул"));
        QCOMPARE(w.List()->topLevelItem(1)->text(10), QStringLiteral("1"));
        // Deleting asks nothing; only Сова is left in section 0.
        w.DeleteCharacter(index);
        QCOMPARE(Column(w.List(), 1), QStringList{"Сова"});
    }

    void refreshCycleShowsProgressAndRaisesNotices() {
        Fixture f;
        HeldDownloads downloads(f.loop);
        // Notices are recorded for checking instead of going to a pop-up.
        test::RecordingNotices notices;
        TPersonFrm w(*f.settings, *f.data, f.frame, f.loop, false);
        // The window must be shown before the progress bar can be visible.
        w.show();
        // Only Сова has the timer: one download, the progress bar out.
        QCOMPARE(downloads.pending.size(), size_t(1));
        // Only Сова has Timer='1', so the cycle downloads one character and the bar's maximum is
        // 1.
        QTRY_VERIFY(w.Progress()->isVisible());
        QCOMPARE(w.Progress()->maximum(), 1);
        QCOMPARE(w.Status(), QStringLiteral("Загрузка данных персонажа Сова"));
        downloads.Finish(Info("Сова", ""));
        // After the answer the bar hides and the status says her data was updated. There is no
        // notice on the first data, and the common timer runs for the next period.
        QTRY_VERIFY(!w.Progress()->isVisible());
        QCOMPARE(w.Status(), QStringLiteral("Данные персонажа Сова обновлены."));
        QVERIFY(notices.notices.empty());
        QVERIFY(w.Refresh().CommonTimer().IsActive());

        // A period later she has entered the game: the notice goes to the pop-up.
        f.loop.Advance(f.settings->PersTimer * 60000);
        // Advancing the manual loop by PersTimer minutes in milliseconds (minutes × 60000) is one
        // period. That starts the next cycle, again with one request.
        QCOMPARE(downloads.pending.size(), size_t(1));
        downloads.Finish(Info("Сова", "Зал воинов"));
        // Her room is now set, and her notice flags in kPersones allow this entering notice.
        QCOMPARE(notices.notices.size(), size_t(1));
        QVERIFY2(notices.notices[0].find("Вошёл в клуб") != std::string::npos, notices.notices[0].c_str());
        QCOMPARE(w.List()->topLevelItem(0)->text(7), QStringLiteral("Зал воинов"));

        // A failed download keeps the values and says so.
        f.loop.Advance(f.settings->PersTimer * 60000);
        // An empty answer counts as a failed download. The status reports no data, and column 7
        // keeps the old room.
        downloads.Finish("");
        QCOMPARE(w.Status(), QStringLiteral("Данные персонажа не обнаружены."));
        QCOMPARE(w.List()->topLevelItem(0)->text(7), QStringLiteral("Зал воинов"));
    }

    void periodEditClamps() {
        Fixture f;
        HeldDownloads downloads(f.loop);
        TPersonFrm w(*f.settings, *f.data, f.frame, f.loop, false);
        // The edit starts with the saved period in minutes.
        QCOMPARE(w.PeriodEdit()->text(), QString::number(f.settings->PersTimer));
        struct Case {
            QString typed, shown;
            int minutes;
        };
        // Typed values are kept within 1 to 60: "0" becomes 1 and "90" becomes 60. "abc" stays as
        // typed, but the period keeps the previous 60. Each row checks the text, the setting and
        // the refresh period; for example, 12 gives 720000 ms.
        const Case cases[] = {{"7", "7", 7}, {"0", "1", 1}, {"90", "60", 60}, {"abc", "abc", 60}, {"12", "12", 12}};
        for (const Case& c : cases) {
            w.PeriodEdit()->setText(c.typed);
            QCOMPARE(w.PeriodEdit()->text(), c.shown);
            QCOMPARE(f.settings->PersTimer, c.minutes);
            QCOMPARE(w.Refresh().PeriodMs(), c.minutes * 60000);
        }
    }

    void propertiesDialogRoundTrip() {
        TPersonEdit dialog;
        CBKUser u;
        u.Login = W("Сова");
        u.TimerEnabled = 1;
        u.TimerMinutes = 12;
        u.Notify = {1, 0, 1, 0, 1};
        u.CreditKind = 1;
        u.CreditSum = 15.5;
        u.CreditDate = 45000;
        u.RepaySum = 5;
        u.RepayDate = 45010;
        u.CreditRepaid = 1;
        u.Notes = "вернёт к празднику";
        // SetRecord fills the controls, and WriteBack reads them into Record(). Every field set
        // above must come back unchanged.
        dialog.SetRecord(u);
        auto* tabs = dialog.findChild<QTabWidget*>();
        QCOMPARE(tabs->tabText(0), QStringLiteral("Основные"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Кредит"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Информация"));
        auto* notify = dialog.findChild<QListWidget*>();
        QCOMPARE(notify->count(), 5);
        // The notice list has five items in Notify's order, and item 1 is Вышел из игры.
        QCOMPARE(notify->item(1)->text(), QStringLiteral("Вышел из игры"));
        test::SaveScreenshot(dialog, QStringLiteral("person_edit_main"));
        tabs->setCurrentIndex(1);
        test::SaveScreenshot(dialog, QStringLiteral("person_edit_credit"));
        dialog.WriteBack();
        const CBKUser& r = dialog.Record();
        QCOMPARE(r.Login, u.Login);
        QCOMPARE(r.TimerMinutes, 12);
        QCOMPARE(r.Notify, u.Notify);
        QCOMPARE(r.CreditKind, 1);
        QCOMPARE(r.CreditSum, 15.5);
        QCOMPARE(r.CreditDate, 45000.0);
        QCOMPARE(r.RepayDate, 45010.0);
        QCOMPARE(r.CreditRepaid, 1);
        QCOMPARE(r.Notes, u.Notes);
        // No credit kind stays none; the sum reads a comma.
        CBKUser none;
        // A default record comes back with CreditKind -1.
        dialog.SetRecord(none);
        QLineEdit* sum = nullptr;
        for (QLineEdit* e : dialog.findChildren<QLineEdit*>())
            if (e->accessibleName() == QStringLiteral("Получено: Сумма")) sum = e;
        // The sum field is found by its accessible name among the dialog's line edits. Its "2,5"
        // must read as 2.5.
        QVERIFY(sum);
        sum->setText(QStringLiteral("2,5"));
        dialog.WriteBack();
        QCOMPARE(dialog.Record().CreditKind, -1);
        QCOMPARE(dialog.Record().CreditSum, 2.5);
    }

    void sidePanelPageShowsTheListAndCallsBack() {
        Fixture f;
        HeldDownloads downloads(f.loop);
        // With true, one side panel is registered with the frame under the window's title.
        TPersonFrm w(*f.settings, *f.data, f.frame, f.loop, true);
        QCOMPARE(f.frame.panels.size(), size_t(1));
        QCOMPARE(f.frame.panels[0].second, QStringLiteral("Персонажи"));
        CUsersStack* panel = w.Panel();
        // Hidden until the player opens it: no page yet.
        QVERIFY(!panel->HasBrowser());
        // The panel makes its browser only once it is shown, so there is no page before that.
        QVERIFY(!panel->PageReady());
        panel->resize(260, 360);
        panel->show();
        QVERIFY(panel->HasBrowser());
        QVERIFY(QTest::qWaitFor([&] { return panel->PageReady(); }, 15000));
        // This answers the creation cycle's request for Сова, so the panel's list can show her
        // room.
        downloads.Finish(Info("Сова", "Зал воинов"));
        auto eval = [&](const QString& script) { return test::Eval(panel->Browser(), script); };
        // There is one tr.user row per character, three in all.
        QVERIFY(QTest::qWaitFor([&] { return eval("document.querySelectorAll('tr.user').length").toInt() == 3; }, 10000));
        QVERIFY(eval("document.body.innerText").toString().contains(QStringLiteral("Зал воинов")));
        // A click on a character starts a private message; the refresh button refreshes it.
        eval("selectUser(document.querySelector('tr.user[data-login=\"Мрак\"]'))");
        // selectUser on Мрак's row reaches the frame, which records a private message to his
        // Windows-1251 login.
        QVERIFY(QTest::qWaitFor([&] { return !f.frame.privates.empty(); }, 5000));
        QCOMPARE(f.frame.privates[0], W("Мрак"));
        // The handler gets a minimal event object with stopPropagation. Clicking Тихон's button
        // must queue one download, for Тихон.
        eval("refreshUser({stopPropagation: function(){}}, document.querySelector('tr.user[data-login=\"Тихон\"] button'))");
        QVERIFY(QTest::qWaitFor([&] { return downloads.pending.size() == 1; }, 5000));
        QCOMPARE(downloads.pending[0].first, W("Тихон"));
        QTest::qWait(300);
        test::SaveScreenshot(*panel, QStringLiteral("person_side_panel"));
    }
};

QV_TEST_CLASS(TPersonFrmTest)
#include "TPersonFrmTest.moc"
