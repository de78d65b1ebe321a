/*
 * Lets the user pick a category, see its visible actions on the left, and edit on the right an
 * ordered copy of a tool bar's contents. Each list item carries its action pointer under
 * kActionRole, and a null pointer marks a separator. SetActions must come first: it stores the
 * actions and the bar, fills the categories in menu order and copies the bar into the right-hand
 * list. The add, remove, separator and move commands change only that list. Apply rebuilds the bar
 * from it when "Применить" is pressed, so "Отмена" leaves the bar as it was.
 */
#include "windows/game/TToolBarCustomize.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/CLocalizer.h"

namespace qv {

namespace {

// Uses the localized string for the number, or the given UTF-8 text when the localizer returns
// nothing.
QString Text(int number, const char* fallback) {
    const std::string t = LangText(number);
    return QString::fromUtf8(t.empty() ? fallback : t.c_str());
}

const char* const kSeparator = "--- разделитель ---";
constexpr int kActionRole = Qt::UserRole + 1;

// Removes the ampersands that mark keyboard mnemonics so the caption reads as plain text.
QString Caption(const QAction* a) { return QString(a->text()).remove('&'); }

}  // namespace

TToolBarCustomize::TToolBarCustomize(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TToolBarCustomize"));
    setWindowTitle(QStringLiteral("Настройка панели инструментов"));
    auto* layout = new QVBoxLayout(this);
    // One page: the commands. The tool bars and their options have no choices here (the
    // frame's bars are placed by dragging, and a button shows its image or its caption).
    auto* commands = new QWidget(this);
    commands->setAccessibleName(Text(525, "Команды"));
    layout->addWidget(commands, 1);

    auto* grid = new QGridLayout(commands);
    auto* categoryLabel = new QLabel(Text(527, "Категории:"), commands);
    categories_ = new QComboBox(commands);
    categoryLabel->setBuddy(categories_);
    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(categoryLabel);
    categoryRow->addWidget(categories_, 1);
    grid->addLayout(categoryRow, 0, 0, 1, 3);
    auto* commandsLabel = new QLabel(Text(528, "Команды:"), commands);
    grid->addWidget(commandsLabel, 1, 0);
    auto* onBarLabel = new QLabel(QStringLiteral("На панели:"), commands);
    grid->addWidget(onBarLabel, 1, 2);
    available_ = new QListWidget(commands);
    available_->setAccessibleName(QStringLiteral("Команды"));
    commandsLabel->setBuddy(available_);
    onBar_ = new QListWidget(commands);
    onBar_->setAccessibleName(QStringLiteral("На панели"));
    onBarLabel->setBuddy(onBar_);
    // Captions are long ("Обменник «Меридиан»"): the lists are wide enough to show them whole.
    for (QListWidget* list : {available_, onBar_}) {
        list->setMinimumWidth(260);
        list->setTextElideMode(Qt::ElideNone);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    grid->addWidget(available_, 2, 0);
    grid->addWidget(onBar_, 2, 2);

    auto* buttons = new QVBoxLayout();
    auto* add = new QPushButton(QStringLiteral("→"), commands);
    add->setAccessibleName(QStringLiteral("Добавить на панель"));
    add->setToolTip(QStringLiteral("Добавить на панель"));
    auto* remove = new QPushButton(QStringLiteral("←"), commands);
    remove->setAccessibleName(QStringLiteral("Убрать с панели"));
    remove->setToolTip(QStringLiteral("Убрать с панели"));
    auto* up = new QPushButton(QStringLiteral("↑"), commands);
    up->setAccessibleName(QStringLiteral("Выше"));
    up->setToolTip(QStringLiteral("Выше"));
    auto* down = new QPushButton(QStringLiteral("↓"), commands);
    down->setAccessibleName(QStringLiteral("Ниже"));
    down->setToolTip(QStringLiteral("Ниже"));
    for (QPushButton* b : {add, remove, up, down}) {
        b->setFixedWidth(40);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 1);
    auto* separator = new QPushButton(QStringLiteral("Создать разделитель"), commands);
    grid->addWidget(separator, 3, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Применить"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    layout->addWidget(box);

    // The item data holds the raw category, which differs from the shown text for "?", so the left
    // list is filled by data and not by caption.
    connect(categories_, &QComboBox::currentIndexChanged, this,
            [this](int index) { ShowCategory(categories_->itemData(index).toString()); });
    connect(add, &QPushButton::clicked, this, &TToolBarCustomize::AddSelected);
    connect(available_, &QListWidget::itemDoubleClicked, this, &TToolBarCustomize::AddSelected);
    connect(remove, &QPushButton::clicked, this, &TToolBarCustomize::RemoveSelected);
    connect(up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { Move(1); });
    connect(separator, &QPushButton::clicked, this, &TToolBarCustomize::AddSeparator);
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        Apply();
        accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(640, 460);
}

QListWidgetItem* TToolBarCustomize::ItemFor(QAction* action) const {
    auto* item = new QListWidgetItem(action ? action->icon() : QIcon(),
                                     action ? Caption(action) : QString::fromUtf8(kSeparator));
    // A null pointer here is the separator mark, which Apply turns into a bar separator.
    item->setData(kActionRole, QVariant::fromValue(static_cast<QObject*>(action)));
    return item;
}

void TToolBarCustomize::SetActions(const QList<QAction*>& actions, QToolBar* bar, const QStringList& menuOrder) {
    actions_ = actions;
    bar_ = bar;
    QStringList categories;
    for (QAction* a : actions_) {
        const QString c = a->property("category").toString();
        // Only visible actions with a non-empty category give a category, each one once, in the
        // order first met.
        if (!c.isEmpty() && !categories.contains(c) && a->isVisible()) categories << c;
    }
    // Ranks a category by its place in menuOrder and ranks absent ones as menuOrder.size(); the
    // stable sort keeps the absent ones in first-met order. With menuOrder {"Файл", "?"} and
    // categories met as "?", "Бой", "Файл", the result is "Файл", "?", "Бой".
    std::stable_sort(categories.begin(), categories.end(), [&menuOrder](const QString& x, const QString& y) {
        auto rank = [&menuOrder](const QString& c) {
            const qsizetype i = menuOrder.indexOf(c);
            return i < 0 ? menuOrder.size() : i;
        };
        return rank(x) < rank(y);
    });
    // Signals are held while the combo is rebuilt so that each addItem does not refill the left
    // list; the list is filled once, for the first category, right after.
    categories_->blockSignals(true);
    categories_->clear();
    for (const QString& c : categories)
        categories_->addItem(c == QStringLiteral("?") ? QStringLiteral("Справка") : c, c);
    categories_->blockSignals(false);
    ShowCategory(categories_->currentData().toString());
    onBar_->clear();
    if (bar_)
        for (QAction* a : bar_->actions()) onBar_->addItem(ItemFor(a->isSeparator() ? nullptr : a));
}

void TToolBarCustomize::ShowCategory(const QString& category) {
    available_->clear();
    for (QAction* a : actions_)
        if (a->property("category").toString() == category && a->isVisible()) available_->addItem(ItemFor(a));
}

void TToolBarCustomize::AddSelected() {
    QListWidgetItem* item = available_->currentItem();
    if (!item) return;
    auto* action = qobject_cast<QAction*>(item->data(kActionRole).value<QObject*>());
    if (!action) return;
    // A new item goes right after the selected row, or at the end when nothing is selected, and
    // becomes selected so that successive adds keep their order.
    const int at = onBar_->currentRow() < 0 ? onBar_->count() : onBar_->currentRow() + 1;
    onBar_->insertItem(at, ItemFor(action));
    onBar_->setCurrentRow(at);
}

void TToolBarCustomize::RemoveSelected() {
    const int row = onBar_->currentRow();
    if (row >= 0) delete onBar_->takeItem(row);
}

void TToolBarCustomize::AddSeparator() {
    const int at = onBar_->currentRow() < 0 ? onBar_->count() : onBar_->currentRow() + 1;
    onBar_->insertItem(at, ItemFor(nullptr));
    onBar_->setCurrentRow(at);
}

void TToolBarCustomize::Move(int delta) {
    const int row = onBar_->currentRow();
    const int to = row + delta;
    // Does nothing when there is no selection or when the move would leave the list, such as "up"
    // on the first row.
    if (row < 0 || to < 0 || to >= onBar_->count()) return;
    QListWidgetItem* item = onBar_->takeItem(row);
    onBar_->insertItem(to, item);
    onBar_->setCurrentRow(to);
}

void TToolBarCustomize::Apply() {
    // With no bar, or with a bar destroyed since SetActions (the QPointer is then null), nothing
    // changes; otherwise the bar is emptied and refilled from the right-hand list in order.
    if (!bar_) return;
    bar_->clear();
    for (int i = 0; i < onBar_->count(); ++i) {
        auto* action = qobject_cast<QAction*>(onBar_->item(i)->data(kActionRole).value<QObject*>());
        if (action) bar_->addAction(action);
        else bar_->addSeparator();
    }
}

}  // namespace qv
