/*
 * Builds a reusable panel: a captioned line edit above a multi-select list, with a column of six
 * tool buttons, all editing the CNickList it owns. Each command asks the model for a change. When
 * the model reports one, Refill rebuilds the whole list widget from the model and reselects a row,
 * so the widget holds no nick state of its own. Clicking an item copies its text into the edit,
 * which is where Add and Replace read from. Delete also fires from the Delete key while the list
 * has focus.
 */
#include "windows/characters/CNickListBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/CLocalizer.h"
#include "qt/CMessageBoxes.h"

namespace qv {

namespace {
// Turns a language text number into a QString through LangText.
QString L(int n) { return QString::fromStdString(LangText(n)); }
}  // namespace

CNickListBox::CNickListBox(CNickList::Kind kind, const QString& label, const QString& clearQuestion,
                           QWidget* parent)
    : QWidget(parent), nicks_(kind), clearQuestion_(clearQuestion) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(label);
    edit_ = new QLineEdit;
    edit_->setAccessibleName(label);
    // The buddy lets the caption's mnemonic move focus into the edit.
    caption->setBuddy(edit_);
    row->addWidget(caption);
    row->addWidget(edit_, 1);
    layout->addLayout(row);

    auto* body = new QHBoxLayout;
    list_ = new QListWidget;
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setAccessibleName(label);
    body->addWidget(list_, 1);
    auto* tools = new QVBoxLayout;
    // Texts and commands are paired by index. The sixth entry is null because Clear takes a bool:
    // a lambda calls Clear() so the clicked signal's checked flag never reaches the confirmed
    // parameter, and the question is always asked.
    const int texts[6] = {131, 132, 133, 134, 135, 136};
    void (CNickListBox::*commands[6])() = {&CNickListBox::MoveUp, &CNickListBox::MoveDown, &CNickListBox::Add,
                                           &CNickListBox::Delete, &CNickListBox::Replace, nullptr};
    for (int i = 0; i < 6; ++i) {
        buttons_[i] = new QToolButton;
        buttons_[i]->setText(L(texts[i]));
        buttons_[i]->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons_[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (commands[i])
            connect(buttons_[i], &QToolButton::clicked, this, commands[i]);
        else
            connect(buttons_[i], &QToolButton::clicked, this, [this] { Clear(); });
        tools->addWidget(buttons_[i]);
    }
    tools->addStretch();
    body->addLayout(tools);
    layout->addLayout(body, 1);

    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { edit_->setText(item->text()); });
    // Qt::WidgetShortcut limits the key to the list having focus, so Delete typed in the edit
    // still erases text there.
    auto* del = new QShortcut(QKeySequence::Delete, list_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &CNickListBox::Delete);
}

// The list is rebuilt from scratch on every change. With 3 nicks, row 5 clamps to 2 and row -1
// clamps to 0; with no nicks, no row is set current.
void CNickListBox::Refill(int row) {
    list_->clear();
    for (const std::string& n : nicks_.Nicks()) list_->addItem(QString::fromStdString(n));
    if (list_->count() > 0) list_->setCurrentRow(std::clamp(row, 0, list_->count() - 1));
}

int CNickListBox::Current() const { return list_->currentRow(); }

// Current() is -1 when no row is current; the row the model returns is handed to Refill, which
// selects it clamped.
void CNickListBox::MoveUp() { Refill(nicks_.MoveUp(Current())); }
void CNickListBox::MoveDown() { Refill(nicks_.MoveDown(Current())); }

void CNickListBox::Add() {
    // A nick the model accepts is selected as the last row; when the model refuses it, the widget
    // stays as it was.
    if (nicks_.Add(edit_->text().toStdString())) Refill(static_cast<int>(nicks_.Count()) - 1);
}

void CNickListBox::Delete() {
    const int row = Current();
    // The same index stays selected after a delete. Deleting the last of 4 rows passes 3, which
    // clamps to the new last row, 2.
    if (nicks_.Delete(row)) Refill(row);
}

void CNickListBox::Replace() {
    const int row = Current();
    if (nicks_.Replace(row, edit_->text().toStdString())) Refill(row);
}

// When confirmed is true the question is skipped; a No answer returns with the model untouched.
void CNickListBox::Clear(bool confirmed) {
    if (!confirmed &&
        !CMessageBoxes::Ask(this, QuestionBoxText("Предупреждение", clearQuestion_.toStdString(),
                                                  MessageBoxText::Icon::Warning)))
        return;
    nicks_.Clear();
    Refill();
}

}  // namespace qv
