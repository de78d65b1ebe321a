// The notebook window: a fresh data file, notes added/saved/deleted, sections, the time and
// line breaks shown, edit commands, find/replace, the date form, and edits kept at exit.
#include <QAction>
#include <QCheckBox>
#include <QTextBlock>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include "core/CDateTimeFormat.h"
#include "core/CLocalizer.h"
#include "core/CResource.h"
#include "core/MessageBoxes.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "model/GameSession.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/RegisterAllWindows.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/utilities/CFindReplaceDialog.h"
#include "windows/utilities/ModalHelper.h"
#include "windows/utilities/TDateFrm.h"
#include "windows/utilities/TNotesFrm.h"
#include "common/TestRegistry.h"

using qv::CNotesBook;
using qv::TNotesFrm;

namespace {

// A program folder of its own with the data module, and the utilities registered on it.
struct Program {
    // Declared first, so the folder exists before settings is built on its path; each test
    // therefore starts with a fresh data file.
    qv::test::TempDir dir;
    qv::TMyRegistry settings{dir.path(), true};
    qv::CResource resources{QV_RESOURCES_DIR};
    qv::TQV data{settings, resources};
    qv::test::RecordingFrame frame;
    qv::GameSession session;
    qv::WindowContext context{settings, data, session, frame, nullptr, nullptr, nullptr, nullptr, nullptr};
    qv::WindowRegistry registry;
    // The utility windows are registered only once every member above is built.
    Program() { qv::RegisterUtilityWindows(registry, context); }
    // The tests use the result straight away, with no null check.
    TNotesFrm* Notes() { return registry.As<TNotesFrm>("TNotesFrm"); }
};

void Answer(QWidget& dialog, QMessageBox::StandardButton button) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    // A failed QVERIFY returns from this helper only; the failure is still recorded for the test.
    QVERIFY(box);
    box->button(button)->click();
}

void AnswerText(QWidget& dialog, const QString& text) {
    auto* input = qobject_cast<QInputDialog*>(&dialog);
    QVERIFY(input);
    // The text is set and the dialog accepted, as if the user had typed it and pressed OK.
    input->setTextValue(text);
    input->accept();
}

}  // namespace

class TNotesFrmTest : public QObject {
    Q_OBJECT
private slots:
    // Loaded once for the whole class: the command names and window texts compared below come from
    // this file.
    void initTestCase() { QVERIFY(qv::Localizer().LoadFile(QV_RESOURCES_DIR "/language/QV_RUS.LNG")); }

    void freshDataFileShowsTabOneWithoutNotes() {
        Program p;
        QVERIFY(p.registry.Open("TNotesFrm"));
        TNotesFrm* w = p.Notes();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Записная книжка"));
        QCOMPARE(w->Tabs()->count(), 1);
        QCOMPARE(w->Tabs()->tabText(0), QStringLiteral("1"));
        QCOMPARE(w->List()->topLevelItemCount(), 0);
        QCOMPARE(w->List()->headerItem()->text(0), QStringLiteral("Записи"));
        // -1 means no note is chosen.
        QCOMPARE(w->CurrentNote(), -1);
        // Commands that need a note do nothing without one.
        w->Command(QStringLiteral("Сохранить запись ..."))->trigger();
        w->Command(QStringLiteral("Удалить запись ..."))->trigger();
        QCOMPARE(w->List()->topLevelItemCount(), 0);
    }

    void addSaveAndDeleteNotes() {
        Program p;
        TNotesFrm* w = p.Notes();
        // The title field and memo are filled first, and the add command makes the new note from
        // them.
        w->TitleEdit()->setText(QStringLiteral("Руны"));
        w->Memo()->setPlainText(QStringLiteral("первая строка\nвторая"));
        w->Command(QStringLiteral("Добавить новую запись"))->trigger();
        QCOMPARE(w->List()->topLevelItemCount(), 1);
        QCOMPARE(w->List()->topLevelItem(0)->text(0), QStringLiteral("Руны"));
        QCOMPARE(w->CurrentNote(), 0);
        // The time label has the form dd.mm.yyyy hh:mm:ss.
        QVERIFY(w->TimeLabel()->text().contains(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"))));

        w->TitleEdit()->setText(QStringLiteral("Руны и свитки"));
        w->Memo()->setPlainText(QStringLiteral("исправлено"));
        // Saving overwrites the chosen note in place; GetNote(0, 0) reads the first note of the
        // first section.
        w->Command(QStringLiteral("Сохранить запись ..."))->trigger();
        const CNotesBook::Note saved = w->Book().GetNote(0, 0);
        QCOMPARE(QString::fromStdString(saved.title), QStringLiteral("Руны и свитки"));
        QCOMPARE(QString::fromStdString(saved.body), QStringLiteral("исправлено"));
        QCOMPARE(w->List()->topLevelItem(0)->text(0), QStringLiteral("Руны и свитки"));

        // Answering No keeps the note; each handler answers only the next box.
        qv::test::WhenModal([](QWidget& d) { Answer(d, QMessageBox::No); });
        w->Command(QStringLiteral("Удалить запись ..."))->trigger();
        QCOMPARE(w->List()->topLevelItemCount(), 1);
        qv::test::WhenModal([](QWidget& d) {
            QVERIFY(static_cast<QMessageBox&>(d).text().contains(QStringLiteral("Удалить запись")));
            Answer(d, QMessageBox::Yes);
        });
        w->Command(QStringLiteral("Удалить запись ..."))->trigger();
        QCOMPARE(w->List()->topLevelItemCount(), 0);
        // After deletion the memo is emptied.
        QCOMPARE(w->Memo()->toPlainText(), QString());
    }

    void theDeleteQuestionIsTheProgramsBoxAndATestCanAnswerIt() {
        Program p;
        TNotesFrm* w = p.Notes();
        w->TitleEdit()->setText(QStringLiteral("Руны"));
        w->Command(QStringLiteral("Добавить новую запись"))->trigger();
        // The box over the window: its caption, buttons with their own words, No as default.
        bool seen = false;
        qv::test::WhenModal([w, &seen](QWidget& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            QVERIFY(box);
            seen = true;
            QCOMPARE(box->windowTitle(), QStringLiteral("Quovant III"));
            QCOMPARE(box->icon(), QMessageBox::Information);
            QCOMPARE(box->parentWidget(), static_cast<QWidget*>(w));
            QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("Да"));
            QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("Нет"));
            // No is the default button, so pressing Enter does not delete.
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            qv::test::SaveScreenshot(*box, QStringLiteral("notes_delete_question"));
            Answer(d, QMessageBox::No);
        });
        w->Command(QStringLiteral("Удалить запись ..."))->trigger();
        QVERIFY(seen);
        QCOMPARE(w->List()->topLevelItemCount(), 1);
        // The same question through the program's box sink, answered without a box.
        qv::MessageBoxAnswers answers({true});
        // With the answers object in place, the next question is answered Yes without a box, and
        // the record keeps the text and the owning window.
        w->Command(QStringLiteral("Удалить запись ..."))->trigger();
        QCOMPARE(w->List()->topLevelItemCount(), 0);
        QCOMPARE(answers.Boxes().size(), size_t(1));
        QVERIFY(answers.Boxes()[0].box.text.find("Удалить запись") != std::string::npos);
        QCOMPARE(answers.Boxes()[0].place.owner, static_cast<void*>(static_cast<QWidget*>(w)));
    }

    void storedNoteShowsLocalTimeAndLineBreaks() {
        Program p;
        pugi::xml_node notes = qv::TQV::Section(p.data.usersDocument, "MyNotes");
        std::tm local{};
        // tm_year counts from 1900 and tm_mon is zeroed, so this is 7 January 2013 at 09:05:03.
        local.tm_year = 113;
        local.tm_mday = 7;
        local.tm_hour = 9;
        local.tm_min = 5;
        local.tm_sec = 3;
        // -1 lets mktime work out daylight saving, so the local time reads back unchanged.
        local.tm_isdst = -1;
        pugi::xml_node section = notes.append_child("section");
        section.append_attribute("title") = "1";
        pugi::xml_node note = section.append_child("note");
        note.append_attribute("title") = "Старая";
        // The note's time is stored as the seconds count mktime returns.
        note.append_attribute("tm") = static_cast<long long>(std::mktime(&local));
        note.text() = "раз\nдва\nтри";
        // The section is written before the window is first fetched here.
        TNotesFrm* w = p.Notes();
        QCOMPARE(w->TimeLabel()->text(), QStringLiteral("07.01.2013 09:05:03"));
        // The "\n" breaks in the stored text come back as three separate memo lines.
        QCOMPARE(w->Memo()->document()->blockCount(), 3);
        QCOMPARE(w->Memo()->document()->findBlockByNumber(1).text(), QStringLiteral("два"));
        QCOMPARE(w->TitleEdit()->text(), QStringLiteral("Старая"));
        qv::test::SaveScreenshot(*w, QStringLiteral("notes"));
    }

    void sectionsAreAddedRenamedAndDeletedButNotTheFirst() {
        Program p;
        TNotesFrm* w = p.Notes();
        w->show();
        // The input dialog is answered with the new name, and the new section becomes the current
        // tab.
        qv::test::WhenModal([](QWidget& d) { AnswerText(d, QStringLiteral("Кланы")); });
        w->Command(QStringLiteral("Новый раздел"))->trigger();
        QCOMPARE(w->Tabs()->count(), 2);
        QCOMPARE(w->Tabs()->tabText(1), QStringLiteral("Кланы"));
        QCOMPARE(w->CurrentSection(), 1);

        w->Tabs()->setCurrentIndex(0);
        // The first section is neither renamed nor deleted. No handler is armed, so a dialog here
        // would be left open.
        w->Command(QStringLiteral("Переименовать раздел"))->trigger();  // no dialog for the first
        w->Command(QStringLiteral("Удалить раздел"))->trigger();
        QCOMPARE(w->Tabs()->count(), 2);
        QCOMPARE(w->Tabs()->tabText(0), QStringLiteral("1"));

        w->Tabs()->setCurrentIndex(1);
        qv::test::WhenModal([](QWidget& d) {
            // The rename dialog starts from the current name.
            QCOMPARE(static_cast<QInputDialog&>(d).textValue(), QStringLiteral("Кланы"));
            AnswerText(d, QStringLiteral("Союзы"));
        });
        w->Command(QStringLiteral("Переименовать раздел"))->trigger();
        QCOMPARE(w->Tabs()->tabText(1), QStringLiteral("Союзы"));
        QCOMPARE(QString::fromStdString(w->Book().SectionTitle(1)), QStringLiteral("Союзы"));

        // After the Yes answer the section is removed from both the tabs and the book, and the
        // first tab is current again.
        qv::test::WhenModal([](QWidget& d) { Answer(d, QMessageBox::Yes); });
        w->Command(QStringLiteral("Удалить раздел"))->trigger();
        QCOMPARE(w->Tabs()->count(), 1);
        QCOMPARE(w->Book().SectionCount(), 1);
        QCOMPARE(w->CurrentSection(), 0);
    }

    void editCommandsActOnTheMemo() {
        Program p;
        TNotesFrm* w = p.Notes();
        w->Memo()->setPlainText(QStringLiteral("текст заметки"));
        w->Command(QStringLiteral("Выделить всё ..."))->trigger();
        QCOMPARE(w->Memo()->textCursor().selectedText(), QStringLiteral("текст заметки"));
        // Cut puts the text on the clipboard, so each of the next two pastes inserts it again.
        w->Command(QStringLiteral("Вырезать ..."))->trigger();
        QCOMPARE(w->Memo()->toPlainText(), QString());
        w->Command(QStringLiteral("Вставить ..."))->trigger();
        w->Command(QStringLiteral("Вставить ..."))->trigger();
        QCOMPARE(w->Memo()->toPlainText(), QStringLiteral("текст заметкитекст заметки"));
        // One undo takes back only the last paste.
        w->Command(QStringLiteral("Отменить ..."))->trigger();
        QCOMPARE(w->Memo()->toPlainText(), QStringLiteral("текст заметки"));
        w->Command(QStringLiteral("Выделить всё ..."))->trigger();
        w->Command(QStringLiteral("Удалить ..."))->trigger();
        QCOMPARE(w->Memo()->toPlainText(), QString());
    }

    void findAndReplaceInTheMemo() {
        Program p;
        TNotesFrm* w = p.Notes();
        w->Memo()->setPlainText(QStringLiteral("Меч и щит.\nмеч и лук."));
        w->Command(QStringLiteral("Заменить ... "))->trigger();
        qv::CFindReplaceDialog* f = w->FindDialog();
        // The replace command opens the dialog with its replace field shown.
        QVERIFY(f->isVisible() && f->ReplaceEdit()->isVisible());
        f->FindEdit()->setText(QStringLiteral("меч"));
        f->ReplaceEdit()->setText(QStringLiteral("топор"));
        QTest::mouseClick(f->FindButton(), Qt::LeftButton);
        // By default the search ignores case, so the capitalised "Меч" is found first.
        QCOMPARE(w->Memo()->textCursor().selectedText(), QStringLiteral("Меч"));  // without case
        QTest::mouseClick(f->ReplaceButton(), Qt::LeftButton);  // replaces it, selects the next
        QCOMPARE(w->Memo()->toPlainText(), QStringLiteral("топор и щит.\nмеч и лук."));
        QCOMPARE(w->Memo()->textCursor().selectedText(), QStringLiteral("меч"));
        // Only lowercase matches count here, and "меч" was the only one left, so the search fails
        // and the status label says so.
        QVERIFY(!f->FindNext());
        QVERIFY(f->StatusLabel()->text().contains(QStringLiteral("не найдено")));

        w->Memo()->setPlainText(QStringLiteral("Меч, меч, МЕЧ"));
        f->CaseBox()->setChecked(true);
        // With case on, only the exact "меч" matches, so one replacement is made; with case off,
        // "Меч" and "МЕЧ" both match, so two are made.
        QCOMPARE(f->ReplaceAll(), 1);
        QCOMPARE(w->Memo()->toPlainText(), QStringLiteral("Меч, топор, МЕЧ"));
        f->CaseBox()->setChecked(false);
        QCOMPARE(f->ReplaceAll(), 2);
        // A single undo reverts the whole replace-all.
        w->Command(QStringLiteral("Отменить ..."))->trigger();  // one undo step for all
        QCOMPARE(w->Memo()->toPlainText(), QStringLiteral("Меч, топор, МЕЧ"));

        w->Command(QStringLiteral("Найти ..."))->trigger();
        // The find command reuses the dialog with the replace field hidden.
        QVERIFY(!f->ReplaceEdit()->isVisible());
        qv::test::SaveScreenshot(*f, QStringLiteral("notes_find"));
    }

    void dateFormInsertsTheChosenPattern() {
        Program p;
        TNotesFrm* w = p.Notes();
        w->Memo()->setPlainText(QStringLiteral("Дата: "));
        w->Memo()->moveCursor(QTextCursor::End);
        qv::test::WhenModal([](QWidget& d) {
            auto* form = qobject_cast<qv::TDateFrm*>(&d);
            QVERIFY(form);
            // The form offers nine patterns, and the third one gives today's date as dd.mm.yyyy.
            QCOMPARE(form->List()->count(), 9);
            qv::test::SaveScreenshot(*form, QStringLiteral("notes_date_form"));
            form->List()->setCurrentRow(2);
            form->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        w->Command(QStringLiteral("Вставить дату и время"))->trigger();
        const QString today = QString::fromStdString(qv::CDateTimeFormat::FormatLocal("dd.mm.yyyy", std::time(nullptr)));
        QCOMPARE(w->Memo()->toPlainText(), QStringLiteral("Дата: ") + today);

        // Cancelling the form inserts nothing.
        qv::test::WhenModal([](QWidget& d) { static_cast<QDialog&>(d).reject(); });
        w->Command(QStringLiteral("Вставить дату и время"))->trigger();
        QCOMPARE(w->Memo()->toPlainText(), QStringLiteral("Дата: ") + today);
    }

    void unsavedEditsAreKeptAtShutdown() {
        Program p;
        p.registry.Open("TNotesFrm");
        TNotesFrm* w = p.Notes();
        w->TitleEdit()->setText(QStringLiteral("Не забыть"));
        w->Memo()->insertPlainText(QStringLiteral("купить зелье"));  // as typed: marks it edited
        // No note is chosen, so the shutdown steps save the edited memo as a new note.
        p.registry.RunShutdownSteps();
        QCOMPARE(w->Book().NoteCount(0), 1);
        QCOMPARE(QString::fromStdString(w->Book().GetNote(0, 0).body), QStringLiteral("купить зелье"));

        w->Memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->Memo(), QStringLiteral("!"));
        // This time a note is chosen, so the edit goes into that note and no second note appears.
        w->KeepUnsavedEdits();
        QCOMPARE(w->Book().NoteCount(0), 1);  // the chosen note is saved, not added again
        QCOMPARE(QString::fromStdString(w->Book().GetNote(0, 0).body), QStringLiteral("купить зелье!"));
    }
};

QV_TEST_CLASS(TNotesFrmTest)
#include "TNotesFrmTest.moc"
