/*
 * Shows the places of a navigation XML tree in a tree widget, and each item keeps a pointer to its
 * XML node. StartRoute finds the character's room in the same XML, asks CNavigatorRoute for the
 * steps to the selected place and opens the first address in the frame. Each later MoveAllowed
 * call opens the next address until the route runs out. ShowRemaining keeps the status line and
 * the start button in step with the map and the route.
 */
#include "windows/game/TnavFrm.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "core/CLocalizer.h"
#include "core/Cp1251.h"
#include "windows/IFrame.h"

namespace qv {

namespace {

constexpr int kNodeRole = Qt::UserRole + 1;

QString U(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

QString Lang(int number, const char* fallback) {
    const std::string text = LangText(number);
    return text.empty() ? QString::fromUtf8(fallback) : U(text);
}

}  // namespace

TnavFrm::TnavFrm(pugi::xml_node root, std::function<std::string()> room, std::function<std::string()> fraction,
                 IFrame& frame, QWidget* parent)
    : QWidget(parent, Qt::Window), root_(root), room_(std::move(room)), fraction_(std::move(fraction)), frame_(frame) {
    setObjectName(QStringLiteral("TnavFrm"));
    setWindowTitle(Lang(453, "Навигатор"));
    auto* column = new QVBoxLayout(this);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setAccessibleName(QStringLiteral("Места"));
    column->addWidget(tree_, 1);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    column->addWidget(status_);
    start_ = new QPushButton(QStringLiteral("start"), this);
    start_->setToolTip(QStringLiteral("Идти к выбранному месту"));
    column->addWidget(start_);
    connect(start_, &QPushButton::clicked, this, [this] { StartRoute(); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { StartRoute(); });
    resize(320, 420);
    Fill();
    ShowRemaining();
}

void TnavFrm::AddChildren(pugi::xml_node node, QTreeWidgetItem* parent) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.attribute("name").as_string();
        // A node is shown by its name, or by its city when it has no name. A node with neither is
        // not shown, and its children attach to the nearest shown ancestor.
        const std::string caption = name.empty() ? child.attribute("city").as_string() : name;
        if (caption.empty()) {
            AddChildren(child, parent);  // nothing to show: its places hang on the parent
            continue;
        }
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, U(caption));
        // Stores the node's internal pointer so that StartRoute can rebuild the same
        // pugi::xml_node from the item.
        item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(child.internal_object())));
        if (name.empty()) item->setFlags(item->flags() & ~Qt::ItemIsSelectable);  // a group, not a place
        AddChildren(child, item);
    }
}

void TnavFrm::Fill() {
    tree_->clear();
    AddChildren(root_, nullptr);
    tree_->expandAll();
    if (status_ && start_) ShowRemaining();
}

bool TnavFrm::StartRoute() {
    QTreeWidgetItem* item = tree_->currentItem();
    // Group items cannot be selected, so a group that is current but not selected is refused like
    // no choice at all.
    if (!item || !item->isSelected()) {
        status_->setText(QStringLiteral("Выберите место назначения."));
        return false;
    }
    const pugi::xml_node target(reinterpret_cast<pugi::xml_node_struct*>(item->data(0, kNodeRole).value<quintptr>()));
    // The room text arrives in cp1251 and is converted to UTF-8 to match the map's names. An empty
    // room gives the "войдите в игру" message.
    const std::string room = Cp1251::ToUtf8(room_ ? room_() : std::string());
    const pugi::xml_node here = CNavigatorRoute::FindPlace(root_, room);
    if (!here) {
        status_->setText(room.empty() ? QStringLiteral("Неизвестно, где стоит персонаж: войдите в игру.")
                                      : QStringLiteral("Места «%1» нет в карте переходов.").arg(U(room)));
        return false;
    }
    std::vector<std::string> steps = CNavigatorRoute::Build(here, target, fraction_);
    if (steps.empty()) {
        // An empty route means either that the character already stands at the target or that the
        // map has no path to it.
        status_->setText(here == target ? QStringLiteral("Персонаж уже здесь.")
                                        : QStringLiteral("Нет пути до «%1».").arg(item->text(0)));
        return false;
    }
    route_.Start(std::move(steps));
    std::string address;
    // Only the first step opens here; the others wait for the page's permission to move, which
    // arrives through MoveAllowed.
    if (route_.Next(address)) frame_.OpenAddress(Cp1251::FromUtf8(address), 0);
    ShowRemaining();
    return true;
}

void TnavFrm::MoveAllowed() {
    if (!route_.Active()) return;
    std::string address;
    if (route_.Next(address)) {
        frame_.OpenAddress(Cp1251::FromUtf8(address), 0);
    } else {
        // When Next yields no address the route is over; the notice uses localized text 540, or
        // the built-in text when that is empty.
        frame_.ShowNotice(LangText(540).empty() ? std::string("Маршрут пройден") : LangText(540));
    }
    ShowRemaining();
}

void TnavFrm::ShowRemaining() {
    // Without a map there is nothing to choose: say where one belongs instead of counting.
    if (tree_->topLevelItemCount() == 0 && !route_.Active()) {
        status_->setText(QStringLiteral("Карта переходов пуста: нет мест в inf/navigation.xml папки данных. "
                                        "Удалите этот файл, и при следующем запуске программа положит туда "
                                        "карту по умолчанию."));
        start_->setEnabled(false);
        return;
    }
    start_->setEnabled(true);
    char text[64];
    // The UTF-8 text fits the buffer: 16 bytes for the first word, 18 for the last, two spaces and
    // at most 11 for the number make 47 of 64.
    std::snprintf(text, sizeof text, "Осталось %d переходов", route_.Remaining());
    status_->setText(QString::fromUtf8(text));
}

}  // namespace qv
