/*
 * Shows a tree of dungeons and floors, built from the dungeons XML document, beside a browser that
 * draws one floor. Each tree item stores its dungeon and floor indices as a QPoint. Clicking an
 * item, or calling ShowFloor, navigates the browser to the page address with those indices, and
 * ShowFloor also selects the matching tree item. Follow is the variant for tracking the game: it
 * loads only on change and shows the window without focus.
 */
#include "windows/characters/TDungeonMap.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QTreeWidget>

#include "browser/TWBrowser.h"
#include "core/CResource.h"
#include "core/TQV.h"

namespace qv {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Uses the caption attribute, or else a 1-based number: index 2 without a caption shows "3".
QString CaptionOf(pugi::xml_node n, int index) {
    const char* c = n.attribute("caption").value();
    return *c ? U(c) : QString::number(index + 1);
}

}  // namespace

TDungeonMap::TDungeonMap(TMyRegistry& settings, TQV& data, QWidget* parent) : QWidget(parent), data_(data) {
    setWindowTitle(U("Карты подземелий"));
    resize(760, 520);
    tree_ = new QTreeWidget;
    tree_->setHeaderHidden(true);
    tree_->setAccessibleName(U("Подземелья"));
    // d and f count only element children, so the indices skip text and comment nodes and match
    // the element positions.
    int d = 0;
    for (pugi::xml_node dungeon : data_.dungeonDocument.root.children()) {
        if (dungeon.type() != pugi::node_element) continue;
        auto* top = new QTreeWidgetItem(tree_, {CaptionOf(dungeon, d)});
        // A dungeon item stores floor 0, so clicking a dungeon shows its first floor.
        top->setData(0, Qt::UserRole, QPoint(d, 0));
        int f = 0;
        for (pugi::xml_node floor : dungeon.children()) {
            if (floor.type() != pugi::node_element) continue;
            auto* item = new QTreeWidgetItem(top, {CaptionOf(floor, f)});
            item->setData(0, Qt::UserRole, QPoint(d, f));
            ++f;
        }
        ++d;
    }
    tree_->expandAll();
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QPoint p = item->data(0, Qt::UserRole).toPoint();
        ShowFloor(p.x(), p.y());
    });
    browser_ = new TWBrowser(&settings, this);
    // The page reads the dungeon data through the external object.
    browser_->External().SetData(&data_);  // the page draws the floor with QVShowDMap
    auto* splitter = new QSplitter;
    splitter->addWidget(tree_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 520});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

QString TDungeonMap::PageAddress(int dungeon, int floor) {
    return QString::fromLatin1(kPageLibraryPrefix) + QStringLiteral("dungeon.htm?%1:%2").arg(dungeon).arg(floor);
}

void TDungeonMap::ShowFloor(int dungeon, int floor) {
    dungeon_ = dungeon;
    // A negative floor becomes 0; the dungeon index is stored as given.
    floor_ = floor < 0 ? 0 : floor;
    // The tree marks the floor shown.
    for (int d = 0; d < tree_->topLevelItemCount(); ++d) {
        QTreeWidgetItem* top = tree_->topLevelItem(d);
        for (int f = 0; f < top->childCount(); ++f)
            if (top->child(f)->data(0, Qt::UserRole).toPoint() == QPoint(dungeon_, floor_)) tree_->setCurrentItem(top->child(f));
    }
    browser_->Navigate(PageAddress(dungeon_, floor_));
}

void TDungeonMap::Follow(int dungeon, int floor) {
    // The stored indices start at -1, so the first call always loads.
    if (dungeon != dungeon_ || floor != floor_) ShowFloor(dungeon, floor);
    if (isVisible()) return;
    // The attribute is set only around show(), so later ordinary shows activate the window again.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

}  // namespace qv
