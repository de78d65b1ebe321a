/*
 * Edits named sets of spells kept in the user node's "magicComplect" element. Each "item" child
 * there is a set with a "caption", and it holds "item" children whose "name" and "img" are copied
 * from the user's "magic" list. The rows of both list widgets are matched to XML children by
 * position through Child, so every change is made both in the XML and in the matching list row.
 * Reload runs on each show and rebuilds the set list and the spell choices; choosing a set fills
 * its contents through ShowSet.
 */
#include "windows/game/TprodComplect.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/CQuickUseLists.h"

namespace qv {

namespace {
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
// Returns the child at the given position, counting every child node, or an empty node when there
// are fewer children; index 2 under three children gives the last one.
pugi::xml_node Child(pugi::xml_node parent, int index) {
    int i = 0;
    for (pugi::xml_node c : parent.children())
        if (i++ == index) return c;
    return {};
}
}  // namespace

TprodComplect::TprodComplect(std::function<pugi::xml_node()> user, QWidget* parent)
    : QDialog(parent), user_(std::move(user)) {
    setObjectName(QStringLiteral("TprodComplect"));
    setWindowTitle(QStringLiteral("Комлекты магических кастов"));
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout();

    auto* left = new QGroupBox(QStringLiteral(" Комплекты "), this);
    auto* leftLayout = new QVBoxLayout(left);
    sets_ = new QListWidget(left);
    sets_->setAccessibleName(QStringLiteral("Комплекты"));
    leftLayout->addWidget(sets_);
    auto* create = new QPushButton(QStringLiteral("Создать новый комплект"), left);
    auto* rename = new QPushButton(QStringLiteral("Изменить название комплекта"), left);
    auto* remove = new QPushButton(QStringLiteral("Удалить комплект"), left);
    leftLayout->addWidget(create);
    leftLayout->addWidget(rename);
    leftLayout->addWidget(remove);
    lists->addWidget(left);

    auto* right = new QGroupBox(QStringLiteral(" Состав комплекта "), this);
    auto* rightLayout = new QVBoxLayout(right);
    spells_ = new QListWidget(right);
    spells_->setAccessibleName(QStringLiteral("Состав комплекта"));
    rightLayout->addWidget(spells_);
    spellBox_ = new QComboBox(right);
    spellBox_->setAccessibleName(QStringLiteral("Заклинание"));
    rightLayout->addWidget(spellBox_);
    auto* row = new QHBoxLayout();
    auto* add = new QPushButton(QStringLiteral("Добавить"), right);
    auto* del = new QPushButton(QStringLiteral("Удалить"), right);
    row->addWidget(add);
    row->addWidget(del);
    rightLayout->addLayout(row);
    lists->addWidget(right);
    layout->addLayout(lists);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(create, &QPushButton::clicked, this, [this] {
        int count = 0;
        // Counts the existing sets to propose the next number: with two sets the default caption
        // is "Комплект №3".
        for (pugi::xml_node c : Root().children()) (void)c, ++count;
        bool ok = false;
        const QString caption = QInputDialog::getText(this, QStringLiteral("Название комплекта"),
                                                      QStringLiteral("Введите название"), QLineEdit::Normal,
                                                      QStringLiteral("Комплект №%1").arg(count + 1), &ok);
        if (ok) CreateSet(caption);
    });
    connect(rename, &QPushButton::clicked, this, [this] {
        if (!SelectedSet()) return;
        bool ok = false;
        const QString caption = QInputDialog::getText(this, QStringLiteral("Название комплекта"),
                                                      QStringLiteral("Измените название"), QLineEdit::Normal,
                                                      sets_->currentItem()->text(), &ok);
        if (ok) RenameSet(caption);
    });
    connect(remove, &QPushButton::clicked, this, &TprodComplect::RemoveSet);
    connect(add, &QPushButton::clicked, this, &TprodComplect::AddSpell);
    connect(del, &QPushButton::clicked, this, &TprodComplect::RemoveSpell);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(sets_, &QListWidget::currentRowChanged, this, [this] { ShowSet(); });
    resize(560, 360);
}

void TprodComplect::showEvent(QShowEvent* event) {
    Reload();
    QDialog::showEvent(event);
}

pugi::xml_node TprodComplect::Root() {
    // Finds the "magicComplect" element and appends it when it is missing, so even reading the
    // sets can add an empty element to the user node. With no user node it returns an empty node,
    // and the edits below then do nothing.
    pugi::xml_node user = user_ ? user_() : pugi::xml_node();
    if (!user) return {};
    pugi::xml_node root = user.child("magicComplect");
    return root ? root : user.append_child("magicComplect");
}

pugi::xml_node TprodComplect::SelectedSet() {
    return sets_->currentRow() < 0 ? pugi::xml_node() : Child(Root(), sets_->currentRow());
}

void TprodComplect::Reload() {
    sets_->clear();
    spells_->clear();
    spellBox_->clear();
    for (pugi::xml_node set : Root().children()) sets_->addItem(U(set.attribute("caption").as_string()));
    // One entry per picture of `magic`, remembering the copy a set takes its name from.
    pugi::xml_node user = user_ ? user_() : pugi::xml_node();
    std::vector<pugi::xml_node> magic;
    for (pugi::xml_node c : user.child("magic").children()) magic.push_back(c);
    // Each grouped entry keeps in e.index its position in the magic vector. That vector is built
    // from the same children that Child walks, so AddSpell can find the source node by that number
    // even after the combo is sorted.
    for (const QuickUseEntry& e : CQuickUseLists::Group(magic, "")) {
        const std::string name = CQuickUseLists::BaseName(magic[static_cast<size_t>(e.index)].attribute("name").as_string());
        spellBox_->addItem(U(name.c_str()), e.index);
    }
    spellBox_->model()->sort(0);
    // Leaves no spell chosen after a reload, so "Добавить" does nothing until the user picks one.
    spellBox_->setCurrentIndex(-1);
}

void TprodComplect::ShowSet() {
    spells_->clear();
    for (pugi::xml_node spell : SelectedSet().children()) spells_->addItem(U(spell.attribute("name").as_string()));
}

void TprodComplect::CreateSet(const QString& caption) {
    pugi::xml_node root = Root();
    if (caption.isEmpty() || !root) return;
    // The new set goes to the end of Root, which matches the list row added next; an empty caption
    // or a missing user node adds nothing.
    root.append_child("item").append_attribute("caption").set_value(caption.toUtf8().constData());
    sets_->addItem(caption);
}

void TprodComplect::RenameSet(const QString& caption) {
    pugi::xml_node set = SelectedSet();
    if (caption.isEmpty() || !set) return;
    set.attribute("caption").set_value(caption.toUtf8().constData());
    sets_->currentItem()->setText(caption);
}

void TprodComplect::RemoveSet() {
    pugi::xml_node set = SelectedSet();
    if (!set) return;
    Root().remove_child(set);
    // The XML child and the list row are removed together so that both keep the same positions;
    // the contents are then redrawn for whichever set becomes current.
    delete sets_->takeItem(sets_->currentRow());
    ShowSet();
}

void TprodComplect::AddSpell() {
    pugi::xml_node set = SelectedSet();
    if (!set || spellBox_->currentIndex() < 0) return;
    pugi::xml_node user = user_ ? user_() : pugi::xml_node();
    const pugi::xml_node source = Child(user.child("magic"), spellBox_->currentData().toInt());
    if (!source) return;
    pugi::xml_node spell = set.append_child("item");
    // Only the spell's name and picture are copied, so the set holds its own copy of them.
    spell.append_attribute("name").set_value(source.attribute("name").as_string());
    spell.append_attribute("img").set_value(source.attribute("img").as_string());
    spells_->addItem(spellBox_->currentText());
}

void TprodComplect::RemoveSpell() {
    pugi::xml_node set = SelectedSet();
    const int row = spells_->currentRow();
    if (!set || row < 0) return;
    // The row in the contents list is the spell's position inside the set.
    set.remove_child(Child(set, row));
    delete spells_->takeItem(row);
}

}  // namespace qv
