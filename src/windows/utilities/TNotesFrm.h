#pragma once
// The notebook ("Записная книжка ..."): one tab per section, the section's notes in a list,
// the chosen note's title, time and body; commands for notes, sections, editing,
// find/replace and the date form. The notes live in MyNotes of inf/users.xml (CNotesBook)
// and reach the disk with that file at exit.

#include <QMainWindow>

#include <memory>

#include "model/CNotesBook.h"

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;
class QTreeWidget;

namespace qv {

class CFindReplaceDialog;

class TNotesFrm : public QMainWindow {
    Q_OBJECT
public:
    // root: the MyNotes element (the first section is made when it is empty).
    explicit TNotesFrm(pugi::xml_node root, QWidget* parent = nullptr);
    ~TNotesFrm() override;

    // The commands, by their captions ("Добавить новую запись", ...); nullptr when unknown.
    QAction* Command(const QString& caption) const;
    QTabBar* Tabs() const { return tabs_; }
    QTreeWidget* List() const { return list_; }
    QLineEdit* TitleEdit() const { return title_; }
    QLabel* TimeLabel() const { return time_; }
    QPlainTextEdit* Memo() const { return memo_; }
    CFindReplaceDialog* FindDialog() const { return find_; }
    int CurrentSection() const { return section_; }
    int CurrentNote() const { return note_; }
    CNotesBook& Book() { return book_; }

    // At exit: an edited note is written into the document (a note being typed without a
    // note chosen is added), so nothing typed is lost.
    void KeepUnsavedEdits();

    // Inserts the current time in the pattern's form at the memo's cursor.
    void InsertDateTime(const std::string& pattern);

private:
    void BuildCommands();
    void FillTabs();
    void FillList(int select = 0);
    void ShowNote(int note);
    void AddNote();
    void SaveNote();
    void DeleteNote();
    void NewSection();
    void RenameSection();
    void DeleteSection();
    void AskDateTime();
    bool Confirm(const QString& text);
    bool AskName(const QString& title, const QString& initial, QString& name);

    CNotesBook book_;
    int section_ = 0;
    int note_ = -1;
    bool filling_ = false;
    QTabBar* tabs_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLabel* time_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    CFindReplaceDialog* find_ = nullptr;
    std::vector<QAction*> commands_;
};

}  // namespace qv
