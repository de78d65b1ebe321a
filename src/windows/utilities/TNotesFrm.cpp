/*
 * Builds the notebook window over a CNotesBook: a tab bar of sections, a list of the current
 * section's note titles, and the chosen note's title, time and body. Control runs from a tab
 * change to FillList to ShowNote, and each command changes book_ first and then rebuilds the tabs
 * or the list, so the widgets follow the book. section_ and note_ hold the current indices, and
 * note_ is -1 while no note is shown. filling_ is set while widgets are rebuilt, so the tab and
 * list signals fired during the rebuild are ignored.
 */
#include "windows/utilities/TNotesFrm.h"

#include <QAction>
#include <QTextDocument>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/CDateTimeFormat.h"
#include "core/CLocalizer.h"
#include "core/MessageBoxes.h"
#include "qt/CMessageBoxes.h"
#include "windows/utilities/CFindReplaceDialog.h"
#include "windows/utilities/TDateFrm.h"

#include <algorithm>
#include <functional>
#include <map>

namespace qv {

namespace {

QString Text(int number) { return QString::fromStdString(LangText(number)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TNotesFrm::TNotesFrm(pugi::xml_node root, QWidget* parent) : QMainWindow(parent), book_(root) {
    setWindowFlag(Qt::Window);
    setWindowTitle(Text(460));

    tabs_ = new QTabBar(this);
    tabs_->setAccessibleName(QStringLiteral("Разделы"));
    tabs_->setExpanding(false);
    list_ = new QTreeWidget(this);
    list_->setColumnCount(1);
    list_->setHeaderLabels({Text(461)});
    list_->setRootIsDecorated(false);
    list_->setAccessibleName(Text(461));
    title_ = new QLineEdit(this);
    title_->setAccessibleName(Text(462));
    time_ = new QLabel(this);
    time_->setAccessibleName(Text(463));
    memo_ = new QPlainTextEdit(this);
    memo_->setAccessibleName(QStringLiteral("Текст записи"));
    find_ = new CFindReplaceDialog(*memo_, this);

    auto* fields = new QFormLayout;
    fields->addRow(Text(462), title_);
    fields->addRow(Text(463), time_);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(fields);
    rightLayout->addWidget(memo_, 1);
    auto* split = new QSplitter(this);
    split->addWidget(list_);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({160, 400});
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(tabs_);
    layout->addWidget(split, 1);
    setCentralWidget(central);

    BuildCommands();
    // Ignores changes fired while FillTabs rebuilds the bar. It also ignores index -1, which
    // QTabBar reports once its last tab is removed.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (filling_ || index < 0) return;
        section_ = index;
        FillList();
    });
    // Each row carries its note index in Qt::UserRole, so the note shown follows the row. A null
    // item arrives when the list is cleared.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!filling_ && item) ShowNote(item->data(0, Qt::UserRole).toInt());
    });
    FillTabs();
    resize(620, 420);
}

TNotesFrm::~TNotesFrm() = default;

void TNotesFrm::BuildCommands() {
    struct Spec {
        const char* menu;
        const char* caption;
        QKeySequence keys;
        std::function<void()> run;
    };
    // Order matters here: a command's position in commands_ decides its place. Positions 0–2 also
    // go on the toolbar, and positions 6–11 pair with memoKeys by index - 6.
    const Spec specs[] = {
        {"Запись", "Добавить новую запись", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { AddNote(); }},
        {"Запись", "Сохранить запись ...", QKeySequence::Save, [this] { SaveNote(); }},
        {"Запись", "Удалить запись ...", QKeySequence(), [this] { DeleteNote(); }},
        {"Раздел", "Новый раздел", QKeySequence(), [this] { NewSection(); }},
        {"Раздел", "Переименовать раздел", QKeySequence(), [this] { RenameSection(); }},
        {"Раздел", "Удалить раздел", QKeySequence(), [this] { DeleteSection(); }},
        {"Правка", "Вырезать ...", QKeySequence(), [this] { memo_->cut(); }},
        {"Правка", "Копировать ...", QKeySequence(), [this] { memo_->copy(); }},
        {"Правка", "Вставить ...", QKeySequence(), [this] { memo_->paste(); }},
        {"Правка", "Отменить ...", QKeySequence(), [this] { memo_->undo(); }},
        {"Правка", "Удалить ...", QKeySequence(), [this] { memo_->textCursor().removeSelectedText(); }},
        {"Правка", "Выделить всё ...", QKeySequence(), [this] { memo_->selectAll(); }},
        {"Правка", "Найти ...", QKeySequence::Find, [this] { find_->Open(false); }},
        {"Правка", "Заменить ... ", QKeySequence::Replace, [this] { find_->Open(true); }},
        {"Правка", "Вставить дату и время", QKeySequence(Qt::Key_F5), [this] { AskDateTime(); }},
    };
    // The memo keeps its own Ctrl+X/C/V/Z/A: the menu shows those keys without taking them.
    const QKeySequence memoKeys[] = {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
                                     QKeySequence::Undo, QKeySequence(), QKeySequence::SelectAll};
    std::map<QString, QMenu*> menus;
    QToolBar* bar = addToolBar(QStringLiteral("Записи"));
    bar->setMovable(false);
    for (const Spec& s : specs) {
        const QString menuName = QString::fromUtf8(s.menu);
        if (!menus.count(menuName)) menus[menuName] = menuBar()->addMenu(menuName);
        auto* action = new QAction(QString::fromUtf8(s.caption), this);
        action->setShortcut(s.keys);
        const std::size_t index = commands_.size();
        // The memo's key is written into the caption after a tab instead of being set as a
        // shortcut. Entry 10, "Удалить ...", pairs with memoKeys[4], which is empty, so no key
        // text is added to it.
        if (index >= 6 && index < 12 && !memoKeys[index - 6].isEmpty())
            action->setText(action->text() + QLatin1Char('\t') + memoKeys[index - 6].toString(QKeySequence::NativeText));
        connect(action, &QAction::triggered, this, s.run);
        menus[menuName]->addAction(action);
        if (index < 3) bar->addAction(action);
        commands_.push_back(action);
    }
}

// Only the text before the tab is compared, so captions that carry appended key text still match
// their plain caption.
QAction* TNotesFrm::Command(const QString& caption) const {
    for (QAction* a : commands_)
        if (a->text().section(QLatin1Char('\t'), 0, 0) == caption) return a;
    return nullptr;
}

// Rebuilds the tabs, then clamps section_ into range. With 3 tabs, a section_ of 3 becomes 2, and
// -1 becomes 0. FillList runs after filling_ is cleared.
void TNotesFrm::FillTabs() {
    filling_ = true;
    while (tabs_->count() > 0) tabs_->removeTab(0);
    for (int i = 0; i < book_.SectionCount(); ++i) tabs_->addTab(Q(book_.SectionTitle(i)));
    if (section_ >= tabs_->count()) section_ = tabs_->count() - 1;
    if (section_ < 0) section_ = 0;
    tabs_->setCurrentIndex(section_);
    filling_ = false;
    FillList();
}

// note_ is reset before a row is chosen. An empty section clears the fields and their modified
// flags, so KeepUnsavedEdits sees no stale edit.
void TNotesFrm::FillList(int select) {
    filling_ = true;
    list_->clear();
    const std::vector<std::string> titles = book_.NoteTitles(section_);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto* item = new QTreeWidgetItem(list_, {Q(titles[i])});
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    filling_ = false;
    note_ = -1;
    if (titles.empty()) {
        title_->clear();
        time_->clear();
        memo_->clear();
        memo_->document()->setModified(false);
        title_->setModified(false);
        return;
    }
    // titles is non-empty here, so the upper bound is at least 0. For example, after deleting note
    // 3 of 4, clamp(3, 0, 2) gives 2 and the new last note is shown.
    const int row = std::clamp(select, 0, static_cast<int>(titles.size()) - 1);
    list_->setCurrentItem(list_->topLevelItem(row));
    // Called directly as well, so note_ and the fields are set when FillList returns.
    ShowNote(row);
}

// The modified flags are reset after loading, so only edits typed afterwards count as unsaved. The
// body passes through BodyForDisplay before it reaches the memo.
void TNotesFrm::ShowNote(int note) {
    const CNotesBook::Note n = book_.GetNote(section_, note);
    title_->setText(Q(n.title));
    title_->setModified(false);
    memo_->setPlainText(Q(CNotesBook::BodyForDisplay(n.body)));
    memo_->document()->setModified(false);
    time_->setText(Q(CNotesBook::TimeText(n.tm)));
    note_ = note;
}

// The current title and memo text become a new note stamped with the current time, and the index
// AddNote returns is selected.
void TNotesFrm::AddNote() {
    const int added = book_.AddNote(section_, title_->text().toStdString(), memo_->toPlainText().toStdString(),
                                    CNotesBook::Now());
    FillList(added);
}

// Does nothing while no note is shown. The list is refilled at the same index so a changed title
// appears in it.
void TNotesFrm::SaveNote() {
    if (note_ < 0) return;
    book_.SaveNote(section_, note_, title_->text().toStdString(), memo_->toPlainText().toStdString(),
                   CNotesBook::Now());
    FillList(note_);
}

// The index is kept across the deletion so that the following note, or the new last one, is chosen
// after the refill.
void TNotesFrm::DeleteNote() {
    if (note_ < 0 || !Confirm(Text(464))) return;
    const int at = note_;
    book_.DeleteNote(section_, note_);
    FillList(at);
}

// Cancelling the name dialog changes nothing. The new section's index becomes current before
// FillTabs, so its tab is selected.
void TNotesFrm::NewSection() {
    QString name;
    if (!AskName(QStringLiteral("Новый раздел"), QString(), name)) return;
    section_ = book_.AddSection(name.toStdString());
    FillTabs();
}

void TNotesFrm::RenameSection() {
    if (!CNotesBook::CanChangeSection(section_)) return;
    QString name;
    if (!AskName(QStringLiteral("Переименовать раздел"), Q(book_.SectionTitle(section_)), name)) return;
    book_.RenameSection(section_, name.toStdString());
    // Only the tab's text changes, so the list and the shown note stay as they are.
    tabs_->setTabText(section_, name);
}

void TNotesFrm::DeleteSection() {
    if (!CNotesBook::CanChangeSection(section_) || !Confirm(Text(465))) return;
    book_.DeleteSection(section_);
    // Moves to the previous section; FillTabs clamps a result of -1 to 0.
    --section_;
    FillTabs();
}

void TNotesFrm::AskDateTime() {
    TDateFrm form(std::time(nullptr), this);
    // An empty pattern or a cancelled form inserts nothing.
    if (form.exec() == QDialog::Accepted && !form.Pattern().empty()) InsertDateTime(form.Pattern());
}

void TNotesFrm::InsertDateTime(const std::string& pattern) {
    memo_->textCursor().insertText(Q(CDateTimeFormat::FormatLocal(pattern, std::time(nullptr))));
}

bool TNotesFrm::Confirm(const QString& text) {
    MessageBoxText box = QuestionBoxText(kApplicationTitle, text.toStdString(), MessageBoxText::Icon::Information);
    // "Нет" is the default answer, so pressing Enter does not delete anything.
    box.defaultNo = true;
    box.yesText = "Да";
    box.noText = "Нет";
    return CMessageBoxes::Ask(this, box);
}

bool TNotesFrm::AskName(const QString& title, const QString& initial, QString& name) {
    QInputDialog input(this);
    input.setWindowTitle(title);
    input.setLabelText(QStringLiteral("Название раздела:"));
    input.setTextValue(initial);
    input.setOkButtonText(QStringLiteral("ОК"));
    input.setCancelButtonText(QStringLiteral("Отмена"));
    // On cancel, false is returned and name is left untouched. An accepted empty text is returned
    // as it is.
    if (input.exec() != QDialog::Accepted) return false;
    name = input.textValue();
    return true;
}

// With no note shown and both fields empty, nothing is added. The flags are cleared afterwards, so
// a second call writes nothing.
void TNotesFrm::KeepUnsavedEdits() {
    const bool edited = memo_->document()->isModified() || title_->isModified();
    if (!edited) return;
    if (note_ >= 0) SaveNote();
    else if (!memo_->toPlainText().isEmpty() || !title_->text().isEmpty()) AddNote();
    memo_->document()->setModified(false);
    title_->setModified(false);
}

}  // namespace qv
