// The saved fighters window and the black list window: the six tool buttons over the list,
// the info and private buttons, saving into the qusers section (each kind keeps the other).
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "core/CLocalizer.h"
#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "windows/characters/CNickListBox.h"
#include "windows/characters/TFightersFrm.h"
#include "windows/characters/TListForm.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

using namespace qv;

namespace {

// The qusers section holds two saved fighters, one item with a black attribute and one empty item.
// The two windows must split these between them and write each kind back without losing the other.
struct Fixture {
    test::TempDir dir;
    CResource resources{QV_RESOURCES_DIR};
    std::unique_ptr<TMyRegistry> settings;
    std::unique_ptr<TQV> data;
    test::RecordingFrame frame;
    Fixture() {
        settings = std::make_unique<TMyRegistry>(dir.path(), true);
        data = std::make_unique<TQV>(*settings, resources);
        pugi::xml_node q = TQV::Section(data->usersDocument, "qusers");
        for (const char* n : {"Сова", "Мрак"}) q.append_child("item").text() = n;
        pugi::xml_node b = q.append_child("item");
        b.append_attribute("black") = "1";
        b.text() = "Хам";
        q.append_child("item");  // an empty one is skipped
    }
    // Returns the item texts whose "black" attribute presence matches the flag, in document order.
    // pugixml's attribute bool tests existence, not the value "1".
    QStringList Saved(bool black) {
        QStringList out;
        for (pugi::xml_node i : TQV::Section(data->usersDocument, "qusers").children("item"))
            if (static_cast<bool>(i.attribute("black")) == black) out << QString::fromUtf8(i.text().get());
        return out;
    }
};

QStringList Items(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Clicks Yes on the modal QMessageBox once its event loop spins, so it is queued before the call
// that asks. Any other modal widget is left alone.
void AnswerYes() {
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
}

}  // namespace

class NickListWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Localizer().LoadFile(QV_RESOURCES_DIR "/language/QV_RUS.LNG"); }

    void blackListToolButtons() {
        Fixture f;
        TListForm w(*f.data);
        QCOMPARE(w.windowTitle(), QStringLiteral("Чёрный список"));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        CNickListBox& box = w.Box();
        // Only the black item is listed. The saved fighters and the empty item stay out.
        QCOMPARE(Items(box.List()), QStringList{"Хам"});
        QCOMPARE(box.Button(0)->text(), QStringLiteral("Вверх"));
        QCOMPARE(box.Button(5)->text(), QStringLiteral("Очистить список"));

        // Each step gives a button, the edit text, the row to make current first (-1 keeps the
        // current one), and the list expected after the click. Button 0 moves up, 1 moves down, 2
        // adds, 3 deletes, and 4 replaces the current row with the edit text. Adding an empty text
        // changes nothing.
        struct Step {
            int button;
            QString edit;
            int row;
            QStringList after;
        };
        // Add takes the text as it is, without trimming or a duplicate check.
        const Step steps[] = {
            {2, " Грубиян ", -1, {"Хам", " Грубиян "}},
            {2, "Хам", -1, {"Хам", " Грубиян ", "Хам"}},
            {2, "", -1, {"Хам", " Грубиян ", "Хам"}},
            {0, "", 1, {" Грубиян ", "Хам", "Хам"}},
            {1, "", 0, {"Хам", " Грубиян ", "Хам"}},
            {4, "Задира", 2, {"Хам", " Грубиян ", "Задира"}},
            {3, "", 0, {" Грубиян ", "Задира"}},
        };
        // Steps run in order, each starting from the list the previous one left.
        for (const Step& s : steps) {
            box.Edit()->setText(s.edit);
            if (s.row >= 0) box.List()->setCurrentRow(s.row);
            QTest::mouseClick(box.Button(s.button), Qt::LeftButton);
            QCOMPARE(Items(box.List()), s.after);
        }
        // A click copies the nick to the edit; Delete removes the current one.
        QTest::mouseClick(box.List()->viewport(), Qt::LeftButton, {}, box.List()->visualItemRect(box.List()->item(1)).center());
        // The click lands in the middle of row 1's rectangle in the viewport, as a user's click
        // would.
        QCOMPARE(box.Edit()->text(), QStringLiteral("Задира"));
        box.List()->setFocus();
        QTest::keyClick(box.List(), Qt::Key_Delete);
        QCOMPARE(Items(box.List()), QStringList{" Грубиян "});
        test::SaveScreenshot(w, QStringLiteral("black_list"));
        // Hiding writes the list back and keeps the saved fighters.
        w.hide();
        // Saving the black list leaves the saved fighters untouched, including the empty item that
        // neither window shows.
        QCOMPARE(f.Saved(true), QStringList{" Грубиян "});
        QCOMPARE(f.Saved(false), (QStringList{"Сова", "Мрак", ""}));
        // Clear asks first.
        w.show();
        // Clear asks first, so AnswerYes is queued before the call.
        AnswerYes();
        w.Box().Clear();
        QCOMPARE(w.Box().List()->count(), 0);
        w.hide();
        QVERIFY(f.Saved(true).isEmpty());
    }

    void savedFightersInfoAndPrivate() {
        Fixture f;
        TFightersFrm w(*f.data, f.frame);
        CNickListBox& box = w.Box();
        // The empty item and the black item are left out, and the first row starts out current.
        QCOMPARE(Items(box.List()), (QStringList{"Сова", "Мрак"}));
        QCOMPARE(box.List()->currentRow(), 0);
        // Add trims and refuses duplicates and blanks.
        for (const char* text : {"  Тихон ", "Сова", "   "}) {
            // Unlike the black list, Add here trims " Тихон " and drops both the duplicate and the
            // blank.
            box.Edit()->setText(QString::fromUtf8(text));
            box.Add();
        }
        QCOMPARE(Items(box.List()), (QStringList{"Сова", "Мрак", "Тихон"}));
        box.Edit()->setText(QStringLiteral("Рыжая"));
        // Return in the edit opens the info page for the edit's nick as a tab, with the nick
        // percent-encoded in the query.
        QTest::keyClick(box.Edit(), Qt::Key_Return);
        QCOMPARE(f.frame.tabs.size(), size_t(1));
        QVERIFY2(f.frame.tabs[0].contains(QStringLiteral("/inf.pl?login=%D0%FB%E6%E0%FF")), qPrintable(f.frame.tabs[0]));
        // Private takes the last selected nick.
        box.List()->item(0)->setSelected(true);
        // With rows 0 and 2 both selected, Private sends only the later one to the frame.
        box.List()->item(2)->setSelected(true);
        w.Private();
        QCOMPARE(f.frame.privates, std::vector<std::string>{Cp1251::FromUtf8("Тихон")});
        test::SaveScreenshot(w, QStringLiteral("saved_fighters"));
        // Save writes the fighters in list order and keeps the black item.
        w.Save();
        QCOMPARE(f.Saved(false), (QStringList{"Сова", "Мрак", "Тихон"}));
        QCOMPARE(f.Saved(true), QStringList{"Хам"});
    }

    // Contacts added while the window is closed (the chat menu's "В контакты ...", the
    // Z-window's character box) are shown when it opens again and survive its closing.
    void savedFightersKeepContactsAddedElsewhere() {
        Fixture f;
        TFightersFrm w(*f.data, f.frame);
        w.show();
        w.Box().Edit()->setText(QStringLiteral("Тихон"));
        w.Box().Add();
        w.reject();  // closing writes the list
        QCOMPARE(f.Saved(false), (QStringList{"Сова", "Мрак", "Тихон"}));
        // AddSavedFighter writes straight into the document while the window is closed. Reload
        // rereads the section so the list shows the new contact, and the later accept writes it
        // back without dropping it.
        QVERIFY(CNickList::AddSavedFighter(TQV::Section(f.data->usersDocument, "qusers"), "Новичок"));
        w.Reload();
        QCOMPARE(Items(w.Box().List()), (QStringList{"Сова", "Мрак", "Тихон", "Новичок"}));
        w.show();
        w.accept();
        QCOMPARE(f.Saved(false), (QStringList{"Сова", "Мрак", "Тихон", "Новичок"}));
        QCOMPARE(f.Saved(true), QStringList{"Хам"});
    }
};

QV_TEST_CLASS(NickListWindowsTest)
#include "NickListWindowsTest.moc"
