/*
 * Edits a CLinkTree over an XML node in a dialog. The QTreeWidget is a view rebuilt from the
 * document after every structural change; each item holds its pugixml node pointer, so rows map
 * back to elements. Field edits write straight into the document and update only the affected row.
 * Add, remove, move and drag go through CLinkTree and then Rebuild, which repopulates the tree and
 * reselects a node by identity. Drops are intercepted on the viewport so that the document, not
 * the view, performs the move, deferred until the drag has finished.
 */
#include "windows/utilities/TLinksFrm.h"

#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "qt/CMessageBoxes.h"

namespace qv {

namespace {

// The tree item's link to its element; elements stay put while they exist.
constexpr int kNodeRole = Qt::UserRole + 1;

// U decodes UTF-8 and S encodes to UTF-8; the document's strings are UTF-8 on both sides.
QString U(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

pugi::xml_node NodeOf(const QTreeWidgetItem* item) {
    if (!item) return {};
    // An item without the role reads as 0, which gives an empty node, the same as a null item.
    return pugi::xml_node(reinterpret_cast<pugi::xml_node_struct*>(item->data(0, kNodeRole).value<quintptr>()));
}

}  // namespace

TLinksFrm::TLinksFrm(pugi::xml_node links, QWidget* parent) : QDialog(parent), links_(links) {
    setWindowTitle(QStringLiteral("Избранное"));

    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setAccessibleName(QStringLiteral("Ссылки и папки"));
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setMinimumWidth(240);
    // The tree shows where an item would go; the drop itself moves it in the document.
    tree_->setDragDropMode(QAbstractItemView::InternalMove);
    tree_->setDropIndicatorShown(true);
    // Drop events arrive at the viewport, not the tree widget itself, so the filter sits there.
    tree_->viewport()->installEventFilter(this);

    caption_ = new QLineEdit(this);
    caption_->setAccessibleName(QStringLiteral("Название"));
    address_ = new QLineEdit(this);
    address_->setAccessibleName(QStringLiteral("Адрес"));
    address_->setMinimumWidth(260);

    addLink_ = new QPushButton(QStringLiteral("Добавить ссылку"), this);
    addFolder_ = new QPushButton(QStringLiteral("Новая папка"), this);
    remove_ = new QPushButton(QStringLiteral("Удалить"), this);
    up_ = new QPushButton(QStringLiteral("Вверх"), this);
    down_ = new QPushButton(QStringLiteral("Вниз"), this);
    close_ = new QPushButton(QStringLiteral("Закрыть"), this);
    // Enter in a field must not close the dialog.
    for (QPushButton* b : {addLink_, addFolder_, remove_, up_, down_, close_}) b->setAutoDefault(false);

    // Any change of the chosen row refills the fields and the button states.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { ShowCurrent(); });
    connect(caption_, &QLineEdit::textEdited, this, [this](const QString& text) {
        QTreeWidgetItem* item = tree_->currentItem();
        // textEdited fires only on user typing, so ShowCurrent's setText never writes back. If
        // Rename refuses, the row keeps its text; otherwise the row shows the caption as stored.
        if (item && links_.Rename(NodeOf(item), S(text))) item->setText(0, U(CLinkTree::Caption(NodeOf(item))));
    });
    // Stored as typed (with the scheme added); the field shows the stored form once left.
    connect(address_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (QTreeWidgetItem* item = tree_->currentItem()) {
            // SetAddress's result is not checked; the tooltip is refreshed from the stored path
            // either way.
            links_.SetAddress(NodeOf(item), S(text));
            item->setToolTip(0, U(CLinkTree::Path(NodeOf(item))));
        }
    });
    connect(address_, &QLineEdit::editingFinished, this, [this] {
        const pugi::xml_node n = Current();
        // Leaving the field replaces the typed text with the stored form; folders have no address
        // to show.
        if (n && !CLinkTree::IsFolder(n)) address_->setText(U(CLinkTree::Path(n)));
    });
    connect(caption_, &QLineEdit::editingFinished, this, [this] {
        // The caption field likewise falls back to the stored caption when left.
        if (const pugi::xml_node n = Current()) caption_->setText(U(CLinkTree::Caption(n)));
    });
    connect(addLink_, &QPushButton::clicked, this, &TLinksFrm::AddLink);
    connect(addFolder_, &QPushButton::clicked, this, &TLinksFrm::AddFolder);
    connect(remove_, &QPushButton::clicked, this, &TLinksFrm::RemoveCurrent);
    connect(up_, &QPushButton::clicked, this, &TLinksFrm::MoveUp);
    connect(down_, &QPushButton::clicked, this, &TLinksFrm::MoveDown);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    // Key presses go to the tree widget, not its viewport, so the tree gets its own filter.
    tree_->installEventFilter(this);  // the Delete key

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Название"), caption_);
    fields->addRow(QStringLiteral("Адрес"), address_);
    auto* edit = new QHBoxLayout;
    edit->addWidget(addLink_);
    edit->addWidget(addFolder_);
    edit->addWidget(remove_);
    auto* order = new QHBoxLayout;
    order->addWidget(up_);
    order->addWidget(down_);
    order->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addLayout(edit);
    right->addLayout(order);
    right->addStretch(1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(close_);
    right->addLayout(closeRow);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addLayout(right, 1);
    resize(640, 360);

    // Nothing is chosen at first, so both fields and the Remove, Up and Down buttons start
    // disabled.
    Rebuild({});
}

void TLinksFrm::Start(const QString& caption, const QString& address) {
    // Rebuilds from the document as it is now and keeps the previous choice if that node still
    // exists.
    Rebuild(Current());
    // Blank or whitespace-only title and address add nothing: " " with "" only shows the tree.
    if (caption.trimmed().isEmpty() && address.trimmed().isEmpty()) return;
    // When AddLink fails it returns an empty node, and EditNew then does nothing.
    EditNew(links_.AddLink(TargetFolder(), S(caption), S(address)));
}

pugi::xml_node TLinksFrm::Current() const { return NodeOf(tree_->currentItem()); }

void TLinksFrm::Choose(pugi::xml_node item) {
    QTreeWidgetItem* found = ItemOf(item);
    // A null item clears the current row.
    tree_->setCurrentItem(found);
    if (found) tree_->scrollToItem(found);
    // Called directly because no currentItemChanged fires when the current item stays the same,
    // for example null to null.
    ShowCurrent();
}

pugi::xml_node TLinksFrm::TargetFolder() const {
    const pugi::xml_node n = Current();
    if (!n) return links_.Root();
    // For a link, new items go into the link's own folder.
    return CLinkTree::IsFolder(n) ? n : n.parent();
}

void TLinksFrm::Rebuild(pugi::xml_node choose) {
    // Clearing deletes every item, so no QTreeWidgetItem pointer survives a rebuild.
    tree_->clear();
    Fill(links_.Root(), nullptr);
    tree_->expandAll();
    // Contains guards against choosing a node that has just been removed from the document.
    Choose(links_.Contains(choose) ? choose : pugi::xml_node());
}

void TLinksFrm::Fill(pugi::xml_node folder, QTreeWidgetItem* parent) {
    for (pugi::xml_node n : links_.Children(folder)) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, U(CLinkTree::Caption(n)));
        // The raw node pointer is the only link from row to element; ItemOf and NodeOf depend on
        // it.
        item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(n.internal_object())));
        if (CLinkTree::IsFolder(n)) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            // Recursion depth equals the folders' nesting depth.
            Fill(n, item);
        } else {
            item->setIcon(0, style()->standardIcon(QStyle::SP_FileLinkIcon));
            item->setToolTip(0, U(CLinkTree::Path(n)));
        }
    }
}

QTreeWidgetItem* TLinksFrm::ItemOf(pugi::xml_node node) const {
    if (!node) return nullptr;
    // A linear pre-order scan over all items; the first item holding the node wins.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (NodeOf(*it) == node) return *it;
    return nullptr;
}

void TLinksFrm::ShowCurrent() {
    const pugi::xml_node n = Current();
    const bool folder = n && CLinkTree::IsFolder(n);
    caption_->setEnabled(bool(n));
    address_->setEnabled(n && !folder);
    caption_->setText(n ? U(CLinkTree::Caption(n)) : QString());
    address_->setText(n && !folder ? U(CLinkTree::Path(n)) : QString());
    UpdateButtons();
}

void TLinksFrm::UpdateButtons() {
    QTreeWidgetItem* item = tree_->currentItem();
    // Position within the item's own level. For example, the third of three children gives row 2
    // and count 3, so Down is disabled and Up enabled.
    const int row = item ? (item->parent() ? item->parent()->indexOfChild(item) : tree_->indexOfTopLevelItem(item)) : -1;
    const int count = item ? (item->parent() ? item->parent()->childCount() : tree_->topLevelItemCount()) : 0;
    remove_->setEnabled(item != nullptr);
    up_->setEnabled(item && row > 0);
    down_->setEnabled(item && row + 1 < count);
}

void TLinksFrm::EditNew(pugi::xml_node added) {
    if (!added) return;
    Rebuild(added);
    caption_->setFocus();
    caption_->selectAll();
}

void TLinksFrm::AddLink() { EditNew(links_.AddLink(TargetFolder(), "Новая ссылка", "")); }

void TLinksFrm::AddFolder() { EditNew(links_.AddFolder(TargetFolder(), "Новая папка")); }

void TLinksFrm::RemoveCurrent() {
    QTreeWidgetItem* item = tree_->currentItem();
    const pugi::xml_node n = NodeOf(item);
    if (!n) return;
    // Only a folder with children asks; an empty folder or a link is removed at once.
    if (item->childCount() > 0 &&
        !CMessageBoxes::Ask(
            this, QuestionBoxText(windowTitle().toStdString(),
                                  QStringLiteral("Удалить папку «%1» со всем содержимым?").arg(item->text(0)).toStdString(),
                                  MessageBoxText::Icon::Question)))
        return;
    // The choice goes to the sibling below, else above, else the folder.
    QTreeWidgetItem* parent = item->parent();
    const int row = parent ? parent->indexOfChild(item) : tree_->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : tree_->topLevelItemCount();
    QTreeWidgetItem* sibling = nullptr;
    if (row + 1 < count)
        sibling = parent ? parent->child(row + 1) : tree_->topLevelItem(row + 1);
    else if (row > 0)
        sibling = parent ? parent->child(row - 1) : tree_->topLevelItem(row - 1);
    // For example, removing row 2 of 3 picks row 1; removing an only child picks its folder;
    // removing the only top-level item picks an empty node, so nothing is chosen.
    const pugi::xml_node choose = sibling ? NodeOf(sibling) : NodeOf(parent);
    // If Remove fails the tree is left untouched.
    if (links_.Remove(n)) Rebuild(choose);
}

bool TLinksFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
        RemoveCurrent();
        // The Delete key is consumed here, so the view never sees it.
        return true;
    }
    if (watched == tree_->viewport() && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // Only the tree's own items: what other programs drop is no item of it.
        if (!drop->mimeData() || !drop->mimeData()->hasFormat(tree_->model()->mimeTypes().value(0))) return false;
        // The dragged row is taken to be the tree's current item.
        DropCurrentAt(drop->position().toPoint());
        // Not a move for the view: it must not remove the rows it dragged, the rebuild did.
        drop->setDropAction(Qt::CopyAction);
        // Accepting the drop stops the view from handling it too.
        drop->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Works out the target folder and the node to insert before from the drop point, then leaves the
// actual move to a queued call.
void TLinksFrm::DropCurrentAt(const QPoint& pos) {
    const pugi::xml_node item = Current();
    if (!item) return;
    pugi::xml_node folder = links_.Root();
    pugi::xml_node before;
    if (QTreeWidgetItem* target = tree_->itemAt(pos)) {
        const pugi::xml_node t = NodeOf(target);
        const QRect row = tree_->visualItemRect(target);
        // A quarter of the row height at each end counts as "beside". For example, a row from 100
        // to 119 has an edge of 5: y from 105 to 114 on a folder drops into it, below 110 before
        // the row, and otherwise after it.
        const int edge = row.height() / 4;
        if (CLinkTree::IsFolder(t) && pos.y() >= row.top() + edge && pos.y() <= row.bottom() - edge) {
            folder = t;
        } else {
            folder = t.parent();
            if (pos.y() < row.center().y()) {
                before = t;
            } else {
                const std::vector<pugi::xml_node> siblings = links_.Children(folder);
                // Dropping after the row means before its next sibling; for the last child, before
                // stays empty.
                for (size_t i = 0; i + 1 < siblings.size(); ++i)
                    if (siblings[i] == t) before = siblings[i + 1];
            }
        }
    }
    // After the drag has ended: the view still holds the dragged rows until then.
    QMetaObject::invokeMethod(
        this,
        [this, item, folder, before] {
            // MoveTo may refuse the move; only a successful move rebuilds, and the moved item is
            // then chosen.
            if (links_.MoveTo(item, folder, before)) Rebuild(item);
        },
        Qt::QueuedConnection);
}

void TLinksFrm::MoveUp() {
    const pugi::xml_node n = Current();
    // MoveUp fails for an empty node, and the tree then stays as it is.
    if (links_.MoveUp(n)) Rebuild(n);
}

void TLinksFrm::MoveDown() {
    const pugi::xml_node n = Current();
    if (links_.MoveDown(n)) Rebuild(n);
}

}  // namespace qv
