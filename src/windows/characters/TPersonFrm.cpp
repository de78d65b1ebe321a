/*
 * Builds the tracked-characters window: a section tree on the left, the characters of the chosen
 * section on the right, a refresh-period box, a progress bar and a status bar. The constructor
 * loads the list from the users document, builds both sides, fills the tree and the list,
 * optionally hands a side panel to the frame, then creates the refresh and starts its cycle. The
 * refresh reports back through the ITrackedView methods here: status, progress, single rows, the
 * whole list and the panel. Every list row carries its record index in column 0's user data, which
 * selection, double-click and row updates all read back. Section edits go through a store over the
 * users document and then refill the tree.
 */
#include "windows/characters/TPersonFrm.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/CLocalizer.h"
#include "core/TQV.h"
#include "core/TMyRegistry.h"
#include "model/CTrackedCharacterStore.h"
#include "model/CTrackedRefresh.h"
#include "qt/CMessageBoxes.h"
#include "windows/CEmptyListHint.h"
#include "windows/IFrame.h"
#include "windows/characters/CUsersStack.h"
#include "windows/characters/TPersonEdit.h"

namespace qv {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
// Looks up a localized text by its number.
QString L(int n) { return QString::fromStdString(LangText(n)); }

// Header texts of the list; FillRow writes RowTexts into only as many columns as both it and this
// table have, so this count caps what a row can show.
const char* const kColumns[] = {"ID", "Логин", "Уровень", "Склонность", "Клан", "Должность",
                                "Город", "Комната", "Поединок", "Дата", "Таймаут"};

}  // namespace

TPersonFrm::TPersonFrm(TMyRegistry& settings, TQV& data, IFrame& frame, TimerFactory& timers,
                       bool withPanel, QWidget* parent)
    : QWidget(parent), settings_(settings), data_(data), frame_(frame) {
    setWindowTitle(L(280));
    setWindowFlag(Qt::Tool);
    resize(880, 420);

    // Loads before the widgets are built, so the first FillTree and RenderList already see the
    // records.
    CTrackedCharacterStore(data_.usersDocument).Load(users_);

    auto* splitter = new QSplitter;
    splitter->addWidget(BuildSectionSide());
    splitter->addWidget(BuildCharacterSide());
    // Only the character side grows when the window is resized; 260 and 600 are just the starting
    // split.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 600});
    status_ = new QStatusBar;
    status_->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter, 1);
    layout->addWidget(status_);

    // At this point section_ is still -1, so the tree selects its root and the list shows every
    // character.
    FillTree();
    RenderList();

    if (withPanel) {
        panel_ = new CUsersStack(settings_, users_);
        panel_->hide();
        panel_->OnSelect = [this](const std::string& login) { frame_.AddToPrivate(login); };
        // OnRefresh reads refresh_ only when it fires, not here, so creating the refresh a few
        // lines below is enough for it.
        panel_->OnRefresh = [this](const std::string& login) { refresh_->RefreshFromPanel(login); };
        frame_.AddStackPanel(panel_, L(280));
    }

    // The refresh is given the list, this window as its view and the saved period in minutes.
    refresh_ = std::make_unique<CTrackedRefresh>(users_, *this, timers, settings_.PersTimer);
    // The flag keeps PeriodEdited from passing the saved value back into the refresh while it is
    // shown; refresh_ already exists here, so the null check in PeriodEdited would not stop it.
    writingPeriod_ = true;
    period_->setText(QString::number(settings_.PersTimer));
    writingPeriod_ = false;
    // The first cycle starts as soon as the window is made, before it is ever shown.
    refresh_->RunCycle();
}

TPersonFrm::~TPersonFrm() {
    // Destroys the refresh here, ahead of the panel deletion below; left to member destruction it
    // would go only after the whole body has run.
    refresh_.reset();
    // The panel shows this window's list: it goes with it.
    delete panel_.data();
}

QWidget* TPersonFrm::BuildSectionSide() {
    auto* side = new QWidget;
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(4, 4, 0, 4);
    auto* bar = new QToolBar;
    bar->setAccessibleName(U("Разделы"));
    bar->addAction(U("Создать"), this, &TPersonFrm::AskCreateSection);
    bar->addAction(U("Редактировать"), this, &TPersonFrm::AskRenameSection);
    bar->addAction(U("Удалить"), this, &TPersonFrm::AskDeleteSection);
    layout->addWidget(bar);

    tree_ = new QTreeWidget;
    tree_->setHeaderHidden(true);
    // The tree is kept at least as wide as the tool bar so the three section buttons are not cut
    // off.
    tree_->setMinimumWidth(bar->sizeHint().width());
    tree_->setAccessibleName(U("Разделы"));
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QTreeWidget::customContextMenuRequested, this, &TPersonFrm::SectionMenu);
    // A click on the root, which has no parent, selects -1 (all characters); a click on a section
    // selects its position among the root's children.
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        SelectSection(item->parent() ? item->parent()->indexOfChild(item) : -1);
    });
    layout->addWidget(tree_);
    return side;
}

QWidget* TPersonFrm::BuildCharacterSide() {
    auto* side = new QWidget;
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 4, 4, 4);
    auto* bar = new QToolBar;
    bar->setAccessibleName(U("Персонажи"));
    bar->addAction(U("Создать"), this, &TPersonFrm::AskCreateCharacter);
    bar->addSeparator();
    auto* periodLabel = new QLabel(U(" Обновлять каждые, мин: "));
    bar->addWidget(periodLabel);
    period_ = new QLineEdit;
    period_->setAccessibleName(U("Период обновления, мин"));
    period_->setMaximumWidth(48);
    periodLabel->setBuddy(period_);
    connect(period_, &QLineEdit::textChanged, this, &TPersonFrm::PeriodEdited);
    bar->addWidget(period_);
    bar->addSeparator();
    progress_ = new QProgressBar;
    progress_->setAccessibleName(U("Обновление персонажей"));
    progress_->setMaximumWidth(200);
    progress_->setTextVisible(false);
    progressAction_ = bar->addWidget(progress_);
    progressAction_->setVisible(false);
    layout->addWidget(bar);

    list_ = new QTreeWidget;
    list_->setRootIsDecorated(false);
    list_->setAccessibleName(U("Персонажи"));
    new CEmptyListHint(list_, U("Здесь пока никого нет: нажмите «Создать» и впишите имя персонажа, за которым хотите следить."));
    QStringList headers;
    for (const char* c : kColumns) headers << U(c);
    list_->setHeaderLabels(headers);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QTreeWidget::customContextMenuRequested, this, &TPersonFrm::CharacterMenu);
    // Double-click reads the record index stored in the row and passes it to OpenCharacter, which
    // hands the login to the frame.
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenCharacter(item->data(0, Qt::UserRole).toInt()); });
    layout->addWidget(list_);
    return side;
}

QString TPersonFrm::Status() const { return status_->currentMessage(); }

// Rebuilds the tree under one root from the store's section titles, so it has to run after every
// section change.
void TPersonFrm::FillTree() {
    tree_->clear();
    auto* root = new QTreeWidgetItem(tree_, {L(283)});
    for (const std::string& t : CTrackedCharacterStore(data_.usersDocument).SectionTitles())
        new QTreeWidgetItem(root, {QString::fromStdString(t)});
    root->setExpanded(true);
    // An out-of-range selection falls back to the root: with three sections, section_ 3 becomes
    // -1.
    if (section_ >= root->childCount()) section_ = -1;
    tree_->setCurrentItem(section_ < 0 ? root : root->child(section_));
}

// Unlike a tree click, a caller may pass any number: the tree highlight falls back to the root
// when it is out of range, but section_ keeps the value given and the list is rendered from it.
void TPersonFrm::SelectSection(int section) {
    section_ = section;
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    if (root) tree_->setCurrentItem(section < 0 || section >= root->childCount() ? root : root->child(section));
    RenderList();
}

int TPersonFrm::SelectedCharacter() const {
    QTreeWidgetItem* item = list_->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Writes the record's texts and stores its record index in column 0's user data; an index with no
// record leaves the row untouched, data included.
void TPersonFrm::FillRow(QTreeWidgetItem& row, int index) {
    const CBKUser* u = users_.Item(index);
    if (!u) return;
    const std::vector<std::string> texts = CBKUsers::RowTexts(*u);
    for (int c = 0; c < static_cast<int>(texts.size()) && c < list_->columnCount(); ++c)
        row.setText(c, QString::fromStdString(texts[static_cast<size_t>(c)]));
    row.setData(0, Qt::UserRole, index);
}

// Rebuilds every row; Rows(section_) yields the record indices that belong to the selected
// section, or to all with -1.
void TPersonFrm::RenderList() {
    list_->clear();
    for (int index : users_.Rows(section_)) FillRow(*new QTreeWidgetItem(list_), index);
}

// Updates only the rows whose stored index matches, by a linear scan; a record outside the shown
// section matches nothing and changes nothing.
void TPersonFrm::RowChanged(int index) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list_->topLevelItem(i);
        if (row->data(0, Qt::UserRole).toInt() == index) FillRow(*row, index);
    }
}

void TPersonFrm::RenderPanel() {
    if (panel_) panel_->Render();
}

void TPersonFrm::SetStatus(const std::string& text) { status_->showMessage(QString::fromStdString(text)); }

// The progress bar sits in the tool bar, so it is shown and hidden through its action; each run
// starts from 0 of maximum.
void TPersonFrm::ShowProgress(int maximum) {
    progress_->setRange(0, maximum);
    progress_->setValue(0);
    progressAction_->setVisible(true);
}

void TPersonFrm::SetProgress(int position) { progress_->setValue(position); }
void TPersonFrm::HideProgress() { progressAction_->setVisible(false); }

// Hands the typed text to the refresh, which answers with the text to show; an empty answer or the
// same text leaves the box alone, and any other answer is written back into it.
void TPersonFrm::PeriodEdited(const QString& text) {
    // Skips the writes this class makes itself and any edit that comes before the refresh exists.
    if (writingPeriod_ || !refresh_) return;
    const std::string shown = refresh_->SetPeriodText(text.toStdString());
    if (shown.empty() || QString::fromStdString(shown) == text) return;
    // The change handler stays away while the clamped value is written.
    writingPeriod_ = true;
    period_->setText(QString::fromStdString(shown));
    writingPeriod_ = false;
}

// ---- sections ----

void TPersonFrm::AddSection(const QString& title) {
    // An empty title adds nothing.
    if (title.isEmpty()) return;
    CTrackedCharacterStore(data_.usersDocument).AddSection(title.toStdString());
    FillTree();
}

// Returns the store's answer; the tree is refilled only when the rename went through.
bool TPersonFrm::RenameSection(int section, const QString& title) {
    if (!CTrackedCharacterStore(data_.usersDocument).RenameSection(section, title.toStdString()))
        return false;
    FillTree();
    return true;
}

// Keeps section_ on the same section after the removal: deleting section 0 while 2 is selected
// makes it 1, and deleting the selected one falls back to the root. The list and panel are redrawn
// as well, since the store's DeleteSection also receives the characters.
void TPersonFrm::DeleteSection(int section) {
    if (!CTrackedCharacterStore(data_.usersDocument).DeleteSection(users_, section)) return;
    if (section_ == section) section_ = -1;
    else if (section_ > section) --section_;
    FillTree();
    RenderList();
    RenderPanel();
}

void TPersonFrm::AskCreateSection() {
    bool ok = false;
    // ok stays false on Cancel, so a cancelled box adds nothing.
    const QString title = QInputDialog::getText(this, L(284), L(285), QLineEdit::Normal, {}, &ok);
    if (ok) AddSection(title);
}

void TPersonFrm::AskRenameSection() {
    // Needs a section to be selected; the root itself cannot be renamed or deleted.
    if (section_ < 0) return;
    const QString current = tree_->topLevelItem(0)->child(section_)->text(0);
    bool ok = false;
    const QString title = QInputDialog::getText(this, L(286), L(287), QLineEdit::Normal, current, &ok);
    if (ok) RenameSection(section_, title);
}

void TPersonFrm::AskDeleteSection() {
    if (section_ < 0) return;
    // The section is deleted only after the user confirms the question.
    if (CMessageBoxes::Ask(this, QuestionBoxText(windowTitle().toStdString(), L(288).toStdString(),
                                                 MessageBoxText::Icon::Question)))
        DeleteSection(section_);
}

// Rename and delete are offered only while a section, not the root, is selected; the point is
// mapped from viewport to screen coordinates.
void TPersonFrm::SectionMenu(const QPoint& at) {
    QMenu menu(this);
    menu.addAction(U("Создать ..."), this, &TPersonFrm::AskCreateSection);
    if (section_ >= 0) {
        menu.addAction(U("Изменить ..."), this, &TPersonFrm::AskRenameSection);
        menu.addAction(U("Удалить ..."), this, &TPersonFrm::AskDeleteSection);
    }
    menu.exec(tree_->viewport()->mapToGlobal(at));
}

// ---- characters ----

int TPersonFrm::AddCharacter(const CBKUser& edited) {
    // The new record goes into the selected section (-1 when the root is selected); a negative
    // index means it was not created, and nothing is shown.
    const int index = users_.CreateCharacter(edited, section_);
    if (index < 0) return -1;
    // Followed by CopyPersonalFrom, the same pair of copies ApplyEdit uses, so both paths fill the
    // personal fields.
    users_.Item(index)->CopyPersonalFrom(edited);
    // Appends a single row instead of re-rendering, then asks the refresh for this one login
    // instead of waiting for the cycle.
    FillRow(*new QTreeWidgetItem(list_), index);
    refresh_->RefreshOne(users_.Item(index)->Login);
    return index;
}

// An index with no record does nothing; otherwise the record and its personal fields are both
// replaced and the list and panel redrawn.
void TPersonFrm::ApplyEdit(int index, const CBKUser& edited) {
    CBKUser* u = users_.Item(index);
    if (!u) return;
    u->CopyFrom(edited);
    u->CopyPersonalFrom(edited);
    RenderList();
    RenderPanel();
}

// An index with no record does nothing; after removal the whole list and the panel are redrawn.
void TPersonFrm::DeleteCharacter(int index) {
    if (!users_.Item(index)) return;
    users_.Delete(index);
    RenderList();
    RenderPanel();
}

// A dialog accepted with an empty login adds nothing.
void TPersonFrm::AskCreateCharacter() {
    TPersonEdit dialog(this);
    CBKUser empty;
    dialog.SetRecord(empty);
    if (dialog.exec() == QDialog::Accepted && !dialog.Record().Login.empty()) AddCharacter(dialog.Record());
}

// Edits the record of the selected row; when the index yields no record, no dialog opens.
void TPersonFrm::AskEditCharacter() {
    const int index = SelectedCharacter();
    CBKUser* u = users_.Item(index);
    if (!u) return;
    TPersonEdit dialog(this);
    dialog.SetRecord(*u);
    if (dialog.exec() == QDialog::Accepted) ApplyEdit(index, dialog.Record());
}

void TPersonFrm::OpenCharacter(int index) {
    if (const CBKUser* u = users_.Item(index)) frame_.AddToPrivate(u->Login);
}

// Edit and delete appear only while a row is selected; delete reads the selection again when it is
// chosen.
void TPersonFrm::CharacterMenu(const QPoint& at) {
    QMenu menu(this);
    menu.addAction(U("Создать ..."), this, &TPersonFrm::AskCreateCharacter);
    if (SelectedCharacter() >= 0) {
        menu.addAction(U("Изменить ..."), this, &TPersonFrm::AskEditCharacter);
        menu.addAction(U("Удалить ..."), this, [this] { DeleteCharacter(SelectedCharacter()); });
    }
    menu.exec(list_->viewport()->mapToGlobal(at));
}

// Character edits stay in users_ until this writes them into the users document, whereas section
// edits went into the document as they were made.
void TPersonFrm::Save() { CTrackedCharacterStore(data_.usersDocument).Save(users_); }

// The check runs on a zero timer so that activeWindow already names the newly active window. With
// no active window at all, as when another application is in front, the window stays visible.
void TPersonFrm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || isActiveWindow()) return;
    // Hides when the user goes elsewhere, but not for its own dialogs and menus.
    QTimer::singleShot(0, this, [this] {
        QWidget* active = QApplication::activeWindow();
        if (active && (active == this || isAncestorOf(active) || active->parentWidget() == this)) return;
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
        if (active) hide();
    });
}

}  // namespace qv
