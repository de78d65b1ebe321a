/*
 * Shows the rules of a CFlashList and edits them in place, with list row i standing for
 * rules_.items[i]. NewRule, DeleteRule and Reload each change both sides in the same step.
 * Selecting a row copies its check box into the rule's Enabled and loads the rule into the editor;
 * Apply writes the editor back. filling_ is raised around programmatic item changes so that the
 * itemChanged handler does not write them into the rules.
 */
#include "windows/chat/TFlashListForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "chat/CFlashList.h"
#include "core/CLocalizer.h"
#include "core/Cp1251.h"
#include "windows/CEmptyListHint.h"
#include "windows/chat/CFlashRuleEditor.h"

namespace qv {

namespace {

QString Lang(int number) { return QString::fromStdString(LangText(number)); }
QString FromCp(const std::string& s) { return QString::fromStdString(Cp1251::ToUtf8(s)); }

}  // namespace

TFlashListForm::TFlashListForm(CFlashList& rules, QWidget* parent) : QDialog(parent), rules_(rules) {
    setWindowTitle(Lang(171));
    setModal(true);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("Новое правило"), this, [this] { NewRule(); });
    bar->addAction(QStringLiteral("Удалить правило"), this, [this] { DeleteRule(); });
    examples_ = new QToolButton(this);
    examples_->setText(QStringLiteral("Примеры"));
    examples_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(examples_);
    const auto& examples = CFlashList::Examples();
    for (int i = 0; i < static_cast<int>(examples.size()); ++i)
        menu->addAction(QString::fromStdString(examples[i].entry), this, [this, i] { ShowExample(i); });
    examples_->setMenu(menu);
    bar->addWidget(examples_);
    bar->addSeparator();
    onlyMatching_ = new QCheckBox(Lang(172), this);
    onlyMatching_->setChecked(rules_.showOnlyMatching);
    bar->addWidget(onlyMatching_);

    list_ = new QListWidget(this);
    list_->setAccessibleName(Lang(171));
    list_->setMinimumWidth(160);
    new CEmptyListHint(list_, QStringLiteral("Правил пока нет: нажмите «Новое правило» или возьмите готовое из «Примеры»."));
    editor_ = new CFlashRuleEditor(this);
    apply_ = new QPushButton(Lang(183), this);
    apply_->setEnabled(false);

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(6, 0, 0, 0);
    rightColumn->addWidget(editor_, 1);
    auto* applyRow = new QHBoxLayout;
    applyRow->addStretch(1);
    applyRow->addWidget(apply_);
    rightColumn->addLayout(applyRow);

    auto* split = new QSplitter(this);
    split->addWidget(list_);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    split->setSizes({200, 520});

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    // Close is a reject-role button; routing rejected to accept makes exec() return Accepted when
    // it is pressed.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);

    auto* column = new QVBoxLayout(this);
    column->addWidget(bar);
    column->addWidget(split, 1);
    column->addWidget(buttons);
    resize(720, 560);

    // Writes to the rule list at once, with no Apply and no way to undo.
    connect(onlyMatching_, &QCheckBox::toggled, this, [this](bool on) { rules_.showOnlyMatching = on; });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { Selected(); });
    // A user click on a check box writes Enabled straight into the rule with the same row. row is
    // -1 for an item no longer in the list.
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        if (filling_ || row < 0 || row >= static_cast<int>(rules_.items.size())) return;
        rules_.items[static_cast<size_t>(row)].Enabled = item->checkState() == Qt::Checked;
    });
    connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
    Reload();
}

void TFlashListForm::Reload() {
    filling_ = true;
    // The selection is restored by row number. If keep is 3 and only 2 rules remain after the
    // rebuild, no row is selected; a keep of -1 also ends with no selection.
    const int keep = list_->currentRow();
    list_->clear();
    for (const FLASHITEM& rule : rules_.items) {
        auto* item = new QListWidgetItem(FromCp(rule.Name), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(rule.Enabled ? Qt::Checked : Qt::Unchecked);
    }
    onlyMatching_->setChecked(rules_.showOnlyMatching);
    filling_ = false;
    list_->setCurrentRow(keep < list_->count() ? keep : -1);
    // setCurrentRow signals only a change of row, so Selected is also called directly to refresh
    // the editor and the apply button when the row stays the same.
    Selected();
}

void TFlashListForm::Selected() {
    const int row = list_->currentRow();
    const bool valid = row >= 0 && row < static_cast<int>(rules_.items.size());
    apply_->setEnabled(valid);
    if (!valid) return;
    FLASHITEM& rule = rules_.items[static_cast<size_t>(row)];
    // The check box is the source of Enabled: its state is copied into the rule before the editor
    // shows it.
    rule.Enabled = list_->item(row)->checkState() == Qt::Checked;
    editor_->Show(rule);
}

void TFlashListForm::NewRule() {
    // The new item is set unchecked under filling_, so Enabled stays as NewRule made it until
    // setCurrentRow triggers Selected. Selected then copies the unchecked box into the rule, so a
    // new rule starts disabled.
    rules_.items.push_back(CFlashList::NewRule());
    filling_ = true;
    auto* item = new QListWidgetItem(FromCp(rules_.items.back().Name), list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    filling_ = false;
    list_->setCurrentRow(list_->count() - 1);
}

void TFlashListForm::DeleteRule() {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(rules_.items.size())) return;
    // The rule is erased before its item, so when takeItem moves the current row and Selected
    // runs, the list and rules_.items already have the same length.
    rules_.items.erase(rules_.items.begin() + row);
    filling_ = true;
    delete list_->takeItem(row);
    filling_ = false;
    Selected();
}

void TFlashListForm::Apply() {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(rules_.items.size())) return;
    FLASHITEM& rule = rules_.items[static_cast<size_t>(row)];
    // Enabled is taken from the check box after Store, so the check box, not the editor, decides
    // it.
    editor_->Store(rule);
    rule.Enabled = list_->item(row)->checkState() == Qt::Checked;
    filling_ = true;
    // The name may have changed in the editor. filling_ keeps this rename from reaching the
    // itemChanged handler.
    list_->item(row)->setText(FromCp(rule.Name));
    filling_ = false;
}

void TFlashListForm::ShowExample(int index) {
    const auto& examples = CFlashList::Examples();
    if (index < 0 || index >= static_cast<int>(examples.size())) return;
    editor_->ShowExample(examples[static_cast<size_t>(index)].rule);
}

}  // namespace qv
