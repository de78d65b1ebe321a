/*
 * Edits the online list's sort rules, which are held in a CSortRules, through two two-column lists
 * and four buttons. Load must come first, with the online list node. Each button runs one
 * CSortRules operation, and then Show rebuilds both lists from rules_ and updates the current rows
 * and the buttons' enabled state. A click on an applied rule toggles its order and rewrites only
 * that item's second column.
 */
#include "windows/settings/CSortRulesBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace qv {

namespace {
// The lists are flat, with no expand decorations, and have two columns: the caption and the sort
// order.
QTreeWidget* RuleList(QWidget* parent, const QString& name) {
    auto* list = new QTreeWidget(parent);
    list->setHeaderLabels({QStringLiteral("Название"), QStringLiteral("Сортировка")});
    list->setRootIsDecorated(false);
    list->setAccessibleName(name);
    list->setMinimumHeight(110);
    return list;
}
// The explicit length keeps the conversion to the string's own size.
QString U(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
}  // namespace

CSortRulesBox::CSortRulesBox(QWidget* parent) : QGroupBox(QStringLiteral(" Правила сортировки "), parent) {
    available_ = RuleList(this, QStringLiteral("Доступно"));
    applied_ = RuleList(this, QStringLiteral("Применено"));
    const char* texts[] = {">", ">>", "<", "<<"};
    const char* names[] = {"Применить правило", "Применить все правила", "Убрать правило", "Убрать все правила"};
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = new QPushButton(QString::fromLatin1(texts[i]), this);
        buttons_[i]->setAccessibleName(QString::fromUtf8(names[i]));
        buttons_[i]->setToolTip(QString::fromUtf8(names[i]));
        buttons_[i]->setFixedWidth(40);
        buttons->addWidget(buttons_[i]);
    }
    buttons->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Доступно"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Применено"), this), 0, 2);
    grid->addWidget(available_, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(applied_, 1, 2);

    // Gives -1 when the list has no current item.
    const auto row = [](QTreeWidget* list) { return list->indexOfTopLevelItem(list->currentItem()); };
    // Available keeps its row, clamped to the shorter list, and applied selects its last row. For
    // example, with r = 3 of four rules, the available list ends at row 2.
    connect(buttons_[0], &QPushButton::clicked, this, [this, row] {
        const int r = row(available_);
        if (rules_.Apply(r)) Show(r, static_cast<int>(rules_.Applied().size()) - 1);
    });
    connect(buttons_[1], &QPushButton::clicked, this, [this, row] {
        const int r = row(available_);
        rules_.ApplyAll();
        Show(r, row(applied_));
    });
    // The removal is mirrored: applied keeps its row, and available selects its last row.
    connect(buttons_[2], &QPushButton::clicked, this, [this, row] {
        const int r = row(applied_);
        if (rules_.Remove(r)) Show(static_cast<int>(rules_.Available().size()) - 1, r);
    });
    connect(buttons_[3], &QPushButton::clicked, this, [this, row] {
        const int r = row(applied_);
        rules_.RemoveAll();
        Show(row(available_), r);
    });
    // Only the clicked item is updated here, so neither list is rebuilt and both selections stay
    // as they are.
    connect(applied_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int r = applied_->indexOfTopLevelItem(item);
        if (rules_.ToggleOrder(r)) item->setText(1, U(CSortRules::OrderText(CSortRules::Order(rules_.Applied()[static_cast<size_t>(r)]))));
    });
}

// Both lists start with their first row selected.
void CSortRulesBox::Load(pugi::xml_node onlineList) {
    rules_.Load(onlineList);
    Show(0, 0);
}

void CSortRulesBox::Show(int availableRow, int appliedRow) {
    // Each call clears and refills the list. Clamp example: keep = -1 gives row 0, and keep = 5
    // with three items gives row 2.
    const auto fill = [](QTreeWidget* list, const std::vector<pugi::xml_node>& rules, bool withOrder, int keep) {
        list->clear();
        for (pugi::xml_node r : rules) {
            auto* item = new QTreeWidgetItem(list);
            item->setText(0, U(CSortRules::Caption(r)));
            if (withOrder) item->setText(1, U(CSortRules::OrderText(CSortRules::Order(r))));
        }
        // The selection stays at the same place, clamped to the list.
        if (list->topLevelItemCount() > 0)
            list->setCurrentItem(list->topLevelItem(std::clamp(keep, 0, list->topLevelItemCount() - 1)));
    };
    fill(available_, rules_.Available(), false, availableRow);
    fill(applied_, rules_.Applied(), true, appliedRow);
    // > and >> need available rules, while < and << need applied ones.
    buttons_[0]->setEnabled(!rules_.Available().empty());
    buttons_[1]->setEnabled(!rules_.Available().empty());
    buttons_[2]->setEnabled(!rules_.Applied().empty());
    buttons_[3]->setEnabled(!rules_.Applied().empty());
}

}  // namespace qv
