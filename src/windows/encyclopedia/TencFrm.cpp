/*
 * Builds the encyclopedia window: a topic tree on the left and, on the right, a caption row with
 * the level edit and the set panel above a browser. Choosing a node turns its place in the tree
 * into topic, child and sub-child indices. CEncTopics::Choose turns those into a choice that
 * decides which panels show, the selected category and the address to load. The items page then
 * calls back through QVGetEncItemContent, and CategoryContent answers from the items document
 * using that category and the level range last read by ApplyLevels. Pages that navigate to a
 * "save:" address store a set in the set panel, and windows a page opens become main-window tabs.
 */
#include "windows/encyclopedia/TencFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "browser/TWBrowser.h"
#include "core/CLocalizer.h"
#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "model/CBKUser.h"
#include "model/ScriptText.h"
#include "pages/CComplectSet.h"
#include "pages/ItemEncyclopedia.h"
#include "core/text/TextNumbers.h"
#include "windows/IFrame.h"
#include "windows/encyclopedia/CComplectPanel.h"
#include "windows/encyclopedia/CEncTopics.h"

namespace qv {

namespace {

// The localized text of a numbered string, read as UTF-8 into a QString.
QString Lang(int number) { return QString::fromStdString(LangText(number)); }
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TencFrm::TencFrm(TMyRegistry& settings, TQV& data, IFrame& frame, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), data_(data), frame_(frame) {
    // The separator and the items page address built from it are read only here, so a later change
    // to the setting is not seen by an open window.
    setObjectName(QStringLiteral("encFrm"));
    setWindowTitle(Lang(400));
    separator_ = settings_.PageArgumentSeparator();
    itemsPageAddress_ = CEncTopics::ItemsPageAddress(separator_);

    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setAccessibleName(Lang(400));
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The topic list is cream; its text is dark on it whatever the desktop's palette (a dark
    // theme's light text would be unreadable there). Selection keeps the palette's colours.
    QPalette cream = tree_->palette();
    // All three colour groups get the same colours, so the list looks the same whether the window
    // is active, inactive or disabled; only disabled text turns grey.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        cream.setColor(group, QPalette::Base, QColor(0xff, 0xfb, 0xe6));
        cream.setColor(group, QPalette::AlternateBase, QColor(0xf5, 0xf0, 0xd8));
        const QColor ink = group == QPalette::Disabled ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black);
        cream.setColor(group, QPalette::Text, ink);
        cream.setColor(group, QPalette::WindowText, ink);  // the branch arrows
        cream.setColor(group, QPalette::ButtonText, ink);
    }
    tree_->setPalette(cream);

    caption_ = new QLabel(this);
    QFont captionFont(QStringLiteral("Times New Roman"));
    captionFont.setPixelSize(19);
    captionFont.setBold(true);
    caption_->setFont(captionFont);
    // The caption draws its text in the palette's highlight colour, so it follows the desktop
    // theme while the tree does not.
    caption_->setForegroundRole(QPalette::Highlight);

    levelPanel_ = new QWidget(this);
    auto* levelRow = new QHBoxLayout(levelPanel_);
    levelRow->setContentsMargins(0, 0, 0, 0);
    auto* levelLabel = new QLabel(Lang(406), levelPanel_);
    // "0-21" matches the initial levelLow_ 0 and levelHigh_ 21, so the edit and the stored range
    // agree before anything is typed.
    levels_ = new QLineEdit(QStringLiteral("0-21"), levelPanel_);
    levels_->setAccessibleName(Lang(406));
    levels_->setMaximumWidth(70);
    levelLabel->setBuddy(levels_);
    levelRow->addWidget(levelLabel);
    levelRow->addWidget(levels_);

    complect_ = new CComplectPanel(settings_.programFolder + "inf/complects.lst", this);
    complect_->Reload();  // the sets saved in earlier runs are there from the start
    // Hidden until a node whose choice has showComplect is clicked.
    complect_->hide();

    auto* top = new QWidget(this);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(6, 2, 6, 2);
    topRow->addWidget(caption_, 1);
    topRow->addWidget(levelPanel_);
    topRow->addWidget(complect_);
    top->setMinimumHeight(30);

    browser_ = new TWBrowser(&settings_, this);
    browser_->setAccessibleName(QStringLiteral("Страница энциклопедии"));
    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    rightColumn->addWidget(top);
    rightColumn->addWidget(browser_, 1);

    auto* split = new QSplitter(this);
    split->addWidget(tree_);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    // 190 + 433 = 623, the window width set below; the stretch factor gives any extra width to the
    // page side.
    split->setSizes({190, 433});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(split);
    resize(623, 446);

    // The argument is ignored; the answer is rebuilt on each call from the category and levels
    // current at that moment.
    browser_->External().Bind("QVGetEncItemContent", [this](const std::string&) { return CategoryContent(); });
    // The dresser's "load character" asks this browser, which has no main window behind it.
    characterInfo = [](const std::string& name) { return CBKUser::LoadInfoText(name, false); };
    browser_->External().Bind("getDSCharInfo", [this](const std::string& name) {
        // An empty name or an unset characterInfo answers an empty string rather than calling out.
        return name.empty() || !characterInfo ? std::string() : characterInfo(name);
    });
    // The title call answers its argument unchanged.
    browser_->External().Bind("QVGetEncItemTitle", [](const std::string& title) { return title; });
    browser_->OnBeforeNavigate = [this](BeforeNavigateArgs& args) { BeforeNavigate(args); };
    // A page's new window (an item's link) opens as a tab of the main window: a hidden browser
    // catches the address and hands it over.
    browser_->OnNewWindow = [this]() -> TWBrowser* {
        // Each new window a page asks for gets its own hidden catcher, owned by this window.
        auto* catcher = new TWBrowser(&settings_, this, true);
        catcher->hide();
        catcher->OnBeforeNavigate = [this, catcher](BeforeNavigateArgs& args) {
            // about: addresses pass through. The first other address is cancelled and opened as a
            // main-window tab, and the catcher is freed with deleteLater because this code is
            // still running inside its own handler.
            if (args.url.scheme() == QLatin1String("about")) return;
            args.cancel = true;
            frame_.OpenInNewTab(args.url.toString());
            catcher->deleteLater();
        };
        return catcher;
    };

    // Every edit of the level text rereads the range and reloads the items page, whichever node is
    // current.
    connect(levels_, &QLineEdit::textChanged, this, [this] { ApplyLevels(); });
    // Keyboard moves and clicks both land here, so clicking the node that is already current
    // reloads its page.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { NodeClicked(item); });
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { NodeClicked(item); });
    complect_->onSetChosen = [this](const CComplectSet& set) {
        // The set goes to the page as a list of identifiers (checked plain names), not as script.
        std::string list;
        // Each name is escaped and quoted, and the names are joined by commas: the set {a, b}
        // gives 'a','b', so the page gets QVSetComplect(['a','b']). The guard makes pages without
        // that function ignore it.
        for (const std::string& item : set.Items()) list += (list.empty() ? "'" : ",'") + JsEscape(item) + "'";
        browser_->ExecScript1251("if (window.QVSetComplect) QVSetComplect([" + list + "]);");
    };
    complect_->onLoadCharacter = [this](const std::string& name) {
        // The name is escaped before going between the quotes, so a quote in it cannot end the
        // string.
        browser_->ExecScript1251("if (window.QVLoadCharacter) QVLoadCharacter('" + JsEscape(name) + "');");
    };
    // The tree, dungeons included, is built once here from the data as loaded at construction.
    BuildTree();
}

// Each topic becomes a top-level node in the order of Topics(), so a node's top-level index is its
// topic index, which NodeClicked and CEncTopics::Choose depend on.
void TencFrm::BuildTree() {
    const auto& topics = CEncTopics::Topics();
    for (int i = 0; i < static_cast<int>(topics.size()); ++i) {
        const auto& topic = topics[static_cast<size_t>(i)];
        // A topic uses its localized text when that is not empty, else its own caption; a child
        // with text 0 goes straight to its caption.
        const QString caption = LangText(topic.text).empty() ? U(topic.caption.c_str()) : Lang(topic.text);
        auto* node = new QTreeWidgetItem(tree_, QStringList(caption));
        for (const auto& child : topic.children) {
            const QString text = child.text && !LangText(child.text).empty() ? Lang(child.text) : U(child.caption.c_str());
            new QTreeWidgetItem(node, QStringList(text));
        }
        // Only the topic at kDungeons gets more nodes, added after its fixed children.
        if (i != CEncTopics::kDungeons) continue;
        // Each element child of the dungeon document's root becomes a node, and each element child
        // of that node becomes a floor. Comments and text nodes are skipped, and a missing caption
        // attribute gives an empty label.
        for (pugi::xml_node dungeon : data_.dungeonDocument.root.children()) {
            if (dungeon.type() != pugi::node_element) continue;
            auto* d = new QTreeWidgetItem(node, QStringList(U(dungeon.attribute("caption").value())));
            for (pugi::xml_node floor : dungeon.children())
                if (floor.type() == pugi::node_element)
                    new QTreeWidgetItem(d, QStringList(U(floor.attribute("caption").value())));
        }
    }
}

// Only the first show reads the levels and selects the first topic; later shows keep the page and
// selection the user left.
void TencFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (firstShown_) return;
    firstShown_ = true;
    // This first loads the items page, and then NodeClicked navigates to the first topic's
    // address, which is the page that stays.
    ApplyLevels();
    tree_->setCurrentItem(tree_->topLevelItem(0));
    NodeClicked(tree_->topLevelItem(0));
}

void TencFrm::ApplyLevels() {
    // ReadRange writes straight into levelLow_ and levelHigh_, which CategoryContent reads on the
    // page's next call.
    TextNumbers::ReadRange(levels_->text().toStdString(), levelLow_, levelHigh_);
    Navigate(QString::fromStdString(itemsPageAddress_));
}

// Built on each call from the items document, the selected category, the level range, the
// ENC_ITEM.HTM template and the hosts.
std::string TencFrm::CategoryContent() const {
    return CategoryItems(data_.itemsDocument.root, selectedCategory_, levelLow_, levelHigh_,
                         Resources().Html("ENC_ITEM.HTM"), Hosts());
}

void TencFrm::NodeClicked(QTreeWidgetItem* item) {
    // A null item, as currentItemChanged can send, falls back to the current node; with none at
    // all nothing changes.
    if (!item) item = tree_->currentItem();
    if (!item) return;
    int t = 0, v = -1, x = 0;
    QString caption = item->text(0);
    QTreeWidgetItem* parent = item->parent();
    // Top-level node: t is its index, v stays -1 and x stays 0.
    if (!parent) {
        t = tree_->indexOfTopLevelItem(item);
    } else if (!parent->parent()) {
        t = tree_->indexOfTopLevelItem(parent);
        v = parent->indexOfChild(item);
        // A child that has children of its own (a dungeon) moves its index into x and sends v 0. A
        // plain child keeps its index in v with x 0.
        if (item->childCount() > 0) {
            x = v;
            v = 0;
        }
        caption = parent->text(0) + QStringLiteral(": ") + caption;
    } else {
        // A third-level node (a floor): t is the topic, x is the dungeon and v is the floor, so
        // the second floor of a topic's third child gives v 1, x 2.
        QTreeWidgetItem* top = parent->parent();
        t = tree_->indexOfTopLevelItem(top);
        v = parent->indexOfChild(item);
        x = top->indexOfChild(parent);
        caption = top->text(0) + QStringLiteral(": ") + parent->text(0) + QStringLiteral(": ") + caption;
    }
    const CEncTopics::Choice choice = CEncTopics::Choose(t, v, x, separator_);
    complect_->setVisible(choice.showComplect);
    levelPanel_->setVisible(choice.showLevels);
    // An empty category keeps the earlier one, so the items page goes on showing the last category
    // chosen.
    if (!choice.category.empty()) selectedCategory_ = choice.category;
    caption_->setText(caption);
    Navigate(QString::fromStdString(choice.address));
}

void TencFrm::Navigate(const QString& address) {
    // Recorded before the browser is asked, so LastAddress reports the request.
    lastAddress_ = address;
    browser_->Navigate(address);
}

void TencFrm::BeforeNavigate(BeforeNavigateArgs& args) {
    // The dresser saves a set by navigating to "save://qv/" + name + "&items=" + items (only
    // the client's own pages reach here with it). A set that breaks the rules is not stored.
    const std::string address =
        Cp1251::FromUtf8(QUrl::fromPercentEncoding(args.url.toEncoded()).toStdString());
    if (address.size() <= 10 || address.compare(0, 5, "save:") != 0) return;
    args.cancel = true;
    // The navigation is cancelled in every case; the set is stored only when FromSaveAddress
    // accepts the address.
    if (const auto set = CComplectSet::FromSaveAddress(address)) complect_->Add(*set);
}

}  // namespace qv
