/*
 * Builds a year, month and day tree from the log folder's day files and shows the chosen day
 * through a browser page that is made when the view is first shown. Day nodes carry their file
 * name under kFileRole. A click stores that name in selectedFile_ and reloads the page, and the
 * page's document-complete handler then injects the host list and that day's script. The chat
 * log's onDayFile callback adds new days while the view lives, and the destructor clears it.
 */
#include "windows/chat/TChatView.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "browser/TWBrowser.h"
#include "chat/CChatLog.h"
#include "core/Deployment.h"
#include "model/ScriptText.h"

namespace qv {

namespace {

// Only day nodes get this data. Year and month nodes have none, which is how DayClicked tells them
// apart and ignores them.
constexpr int kFileRole = Qt::UserRole + 1;
const QString kPage = QStringLiteral("res://zozi.dll/chat.htm");

}  // namespace

TChatView::TChatView(TMyRegistry& settings, const std::string& folder, CChatLog* log, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), model_(folder), log_(log) {
    setWindowTitle(QStringLiteral("История логов чата ..."));
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setAccessibleName(QStringLiteral("Дни с логами чата"));
    tree_->setMinimumWidth(140);
    split_ = new QSplitter(this);
    split_->addWidget(tree_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(split_);
    resize(760, 520);

    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { DayClicked(item); });
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { DayClicked(item); });

    // Existing files go in first; after that, the log's callback adds each new day file to the
    // same tree.
    model_.LoadFolder();
    for (const auto& [year, months] : model_.Tree())
        for (const auto& [month, days] : months)
            for (const auto& [day, file] : days) AddFile(file);
    if (log_) log_->onDayFile = [this](const std::string& file) { AddFile(file); };
}

void TChatView::showEvent(QShowEvent* event) {
    MakeBrowser();
    QWidget::showEvent(event);
}

TWBrowser* TChatView::Browser() {
    MakeBrowser();
    return browser_;
}

void TChatView::MakeBrowser() {
    // The browser is made only once: both showEvent and Browser() come here, whichever runs first.
    if (browser_) return;
    browser_ = new TWBrowser(&settings_, this);
    browser_->setAccessibleName(QStringLiteral("Записи чата за день"));
    split_->addWidget(browser_);
    // Index 1 is the browser, so it takes the extra width when the window grows.
    split_->setStretchFactor(1, 1);
    split_->setSizes({160, 560});
    // The lines go into the page once it has loaded; a click on a day reloads it.
    browser_->OnDocumentComplete = [this](TWBrowser& browser, FrameReport& frame) {
        // Frames inside the page also report completion. Only the top document gets the script,
        // and nothing is sent before a day has been chosen.
        if (!frame.isTop || selectedFile_.empty()) return;
        // The page keeps links and pictures of the game's hosts only.
        const Deployment& hosts = Hosts();
        browser.ExecScript1251("qvGameDomains=['" + JsEscape(hosts.domainSuffix1) + "','" + JsEscape(hosts.domainSuffix2) +
                               "'];" + model_.DayScript(selectedFile_));
    };
    browser_->Navigate(kPage);
}

TChatView::~TChatView() {
    if (log_) log_->onDayFile = nullptr;
}

// Finds the sibling captioned text, or inserts a new one at its sorted place. Siblings stay in
// ascending string order: the scan stops at the first larger caption, and at ends equal to count
// when no caption is larger. An existing node is returned unchanged, so a second file for the same
// day keeps the first node's file.
QTreeWidgetItem* TChatView::Child(QTreeWidgetItem* parent, const QString& text, const std::string& file) {
    const int count = parent ? parent->childCount() : tree_->topLevelItemCount();
    int at = 0;
    for (; at < count; ++at) {
        QTreeWidgetItem* item = parent ? parent->child(at) : tree_->topLevelItem(at);
        if (item->text(0) == text) return item;
        if (item->text(0) > text) break;
    }
    auto* item = new QTreeWidgetItem(QStringList(text));
    if (!file.empty()) item->setData(0, kFileRole, QString::fromStdString(file));
    if (parent) {
        parent->insertChild(at, item);
        parent->setExpanded(true);
    } else {
        tree_->insertTopLevelItem(at, item);
    }
    return item;
}

void TChatView::AddFile(const std::string& fileName) {
    const size_t slash = fileName.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Names are read as eight leading characters split 4/2/2. For "12345678.txt" the nodes are
    // year "1234", month "56" and day "78". A shorter name is ignored, which also keeps the substr
    // calls in range.
    if (name.size() < 8) return;
    model_.AddFile(name);
    QTreeWidgetItem* year = Child(nullptr, QString::fromStdString(name.substr(0, 4)), {});
    QTreeWidgetItem* month = Child(year, QString::fromStdString(name.substr(4, 2)), {});
    // Only the day node stores the file, and it stores the bare name without the folder, so
    // ShowDay must be given that same bare name.
    Child(month, QString::fromStdString(name.substr(6, 2)), name);
    year->setExpanded(true);
}

bool TChatView::ShowDay(const std::string& fileName) {
    const QString name = QString::fromStdString(fileName);
    // Walks every node depth first and picks the first one whose stored file matches exactly.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if ((*it)->data(0, kFileRole).toString() == name) {
            tree_->setCurrentItem(*it);
            DayClicked(*it);
            return true;
        }
    }
    return false;
}

void TChatView::DayClicked(QTreeWidgetItem* item) {
    const QString file = item ? item->data(0, kFileRole).toString() : QString();
    if (file.isEmpty()) return;
    selectedFile_ = file.toStdString();
    // Not shown yet: the page is loaded with the chosen day when the window first shows.
    if (browser_) browser_->Navigate(kPage);
}

}  // namespace qv
