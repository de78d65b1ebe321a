/*
 * A dialog that edits the plug-in list held in list_, loaded from and saved to the users' document
 * through CPluginStore. Load builds one tree row per entry in list order, so a row's top-level
 * index is its entry's index; Add, EditSelected, RemoveSelected and AddExample change list_ and
 * the tree together to keep that match. Check boxes write back through itemChanged unless loading_
 * is set. Only OK and OpenConfigPage call Save.
 */
#include "windows/settings/TPluginFrm.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QUrl>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/CLocalizer.h"
#include "core/CPluginLog.h"
#include "core/CPluginStore.h"
#include "core/CResource.h"
#include "core/TQV.h"
#include "windows/settings/TPluginAddFrm.h"

namespace qv {

namespace {
QString L(int n) { return QString::fromStdString(LangText(n)); }
QString U(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
}  // namespace

TPluginFrm::TPluginFrm(TQV& data, const std::string& programFolder, QWidget* parent)
    : QDialog(parent), data_(data), list_(programFolder) {
    setWindowTitle(L(189));
    auto* tools = new QToolBar(this);
    QAction* add = tools->addAction(QStringLiteral("Добавить"));
    QAction* edit = tools->addAction(QStringLiteral("Изменить"));
    QAction* remove = tools->addAction(QStringLiteral("Удалить"));
    tools->addSeparator();
    QAction* example = tools->addAction(QStringLiteral("Пример"));
    example->setToolTip(QStringLiteral("Добавить пример плагина, поставляемый с клиентом"));
    // The example action is enabled only when the resource folder holds plugins/example.js;
    // AddExample checks the path again.
    example->setEnabled(Resources().FilePath("plugins/example.js").has_value());
    tree_ = new QTreeWidget(this);
    tree_->setHeaderLabels({QStringLiteral("Плагин"), QStringLiteral("Файл")});
    tree_->setRootIsDecorated(false);
    tree_->setAccessibleName(L(189));
    tree_->header()->setSectionResizeMode(QHeaderView::Stretch);
    // A long path keeps its file name in sight; the whole path is in the line's tip.
    tree_->setTextElideMode(Qt::ElideMiddle);
    tree_->setMinimumSize(560, 180);
    auto* ok = new QPushButton(L(167), this);
    ok->setDefault(true);
    auto* log = new QPushButton(QStringLiteral("Журнал ошибок"), this);
    configButton_ = new QPushButton(QStringLiteral("Настройки плагинов"), this);
    configButton_->setToolTip(QStringLiteral("Страница настроек плагинов: plugins/config.htm в папке данных"));
    connect(example, &QAction::triggered, this, [this] { AddExample(); });
    connect(log, &QPushButton::clicked, this, [this] { ShowLog(); });
    connect(configButton_, &QPushButton::clicked, this, [this] { OpenConfigPage(); });
    connect(add, &QAction::triggered, this, [this] { Add(); });
    connect(edit, &QAction::triggered, this, [this] { EditSelected(); });
    connect(remove, &QAction::triggered, this, [this] { RemoveSelected(); });
    // Saving happens only here and in OpenConfigPage; closing the window any other way leaves
    // list_'s edits unsaved.
    connect(ok, &QPushButton::clicked, this, [this] {
        Save();
        accept();
    });
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // loading_ is set while rows are filled, so programmatic check changes do not reach list_;
        // edits in other columns are ignored.
        if (loading_ || column != 0) return;
        list_.SetState(tree_->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(log);
    buttons->addWidget(configButton_);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);
    Load();
}

void TPluginFrm::ShowEntry(QTreeWidgetItem* item, const CPluginList::Entry& entry) {
    // Raised so the itemChanged signals fired by setText and setCheckState below do not call
    // list_.SetState.
    loading_ = true;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setText(0, U(entry.caption));
    item->setText(1, U(entry.file));
    item->setToolTip(1, U(entry.file));
    item->setCheckState(0, entry.state != 0 ? Qt::Checked : Qt::Unchecked);
    loading_ = false;
}

void TPluginFrm::Load() {
    CPluginStore(data_.usersDocument).Load(list_);
    const QString config = U(list_.Folder()) + QStringLiteral("config.htm");
    // The button is enabled only when config.htm exists in the list's folder; the tool tip shows
    // that full path.
    configButton_->setEnabled(QFileInfo::exists(config));
    configButton_->setToolTip(QStringLiteral("Страница настроек плагинов: ") + config);
    loading_ = true;
    tree_->clear();
    for (const CPluginList::Entry& e : list_.Entries()) ShowEntry(new QTreeWidgetItem(tree_), e);
    loading_ = false;
}

void TPluginFrm::Save() { CPluginStore(data_.usersDocument).Save(list_); }

bool TPluginFrm::RunAddDialog(const QString& file, const QString& function) {
    TPluginAddFrm dialog(this);
    // A null file marks the add case, where the dialog keeps its Reset texts; editing puts the
    // row's texts in first.
    if (!file.isNull()) {
        dialog.FileEdit()->setText(file);
        dialog.FunctionEdit()->setText(function);
    }
    // The dialog lives on this stack frame, so AddDialog exposes it only while exec runs and is
    // cleared before it is destroyed.
    addDialog_ = &dialog;
    const bool ok = dialog.exec() == QDialog::Accepted;
    addDialog_ = nullptr;
    if (!ok) return false;
    // The answer goes into the last* members for Add and EditSelected; on cancel they keep the
    // previous answer and the caller returns.
    lastFile_ = dialog.FileEdit()->text().toStdString();
    lastFunction_ = dialog.FunctionEdit()->text().toStdString();
    lastName_ = dialog.NameEdit()->text().toStdString();
    return true;
}

void TPluginFrm::Add() {
    if (!RunAddDialog(QString(), QString())) return;
    ShowEntry(new QTreeWidgetItem(tree_), list_.Add(lastFile_, lastName_, lastFunction_));
}

void TPluginFrm::EditSelected() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item) return;
    // The row is taken before the modal dialog runs and indexes both the tree and list_.Entries().
    const int row = tree_->indexOfTopLevelItem(item);
    if (!RunAddDialog(item->text(1), item->text(0))) return;
    // The row is redrawn only when list_.Edit returns true.
    if (list_.Edit(row, lastFile_, lastName_)) ShowEntry(item, list_.Entries()[static_cast<size_t>(row)]);
}

void TPluginFrm::RemoveSelected() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item) return;
    // The entry is removed by the row's index before the item is deleted, since deleting it shifts
    // the later rows up.
    list_.Remove(tree_->indexOfTopLevelItem(item));
    delete item;
}

bool TPluginFrm::AddExample() {
    const auto path = Resources().FilePath("plugins/example.js");
    if (!path) return false;
    ShowEntry(new QTreeWidgetItem(tree_), list_.Add(*path, "Пример", "qvExampleGreeting"));
    return true;
}

void TPluginFrm::ShowLog() {
    // The log dialog and its text box are built on the first call only and kept as children of
    // this window.
    if (!logDialog_) {
        logDialog_ = new QDialog(this);
        logDialog_->setObjectName(QStringLiteral("pluginLog"));
        logDialog_->setWindowTitle(QStringLiteral("Журнал ошибок плагинов"));
        logText_ = new QPlainTextEdit(logDialog_);
        logText_->setReadOnly(true);
        logText_->setLineWrapMode(QPlainTextEdit::NoWrap);
        logText_->setMinimumSize(620, 260);
        auto* box = new QDialogButtonBox(logDialog_);
        QPushButton* clear = box->addButton(QStringLiteral("Очистить"), QDialogButtonBox::ResetRole);
        box->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
        connect(clear, &QPushButton::clicked, this, [this] {
            CPluginLog::Instance().Clear();
            // Runs again after clearing to refresh the text box.
            ShowLog();
        });
        connect(box, &QDialogButtonBox::rejected, logDialog_, &QDialog::reject);
        auto* layout = new QVBoxLayout(logDialog_);
        layout->addWidget(logText_, 1);
        layout->addWidget(box);
    }
    const std::string text = CPluginLog::Instance().Text();
    logText_->setPlainText(text.empty() ? QStringLiteral("Ошибок нет.") : U(text));
    logDialog_->show();
    logDialog_->raise();
}

void TPluginFrm::OpenConfigPage() {
    const QString page = U(list_.Folder()) + QStringLiteral("config.htm");
    // The page may have gone since Load; then the button is disabled and nothing is saved or
    // opened.
    if (!QFileInfo::exists(page)) {
        configButton_->setEnabled(false);
        return;
    }
    // Saves and closes before the page opens; without an OnOpenPage handler only the save and
    // close happen.
    Save();
    accept();
    if (OnOpenPage) OnOpenPage(QUrl::fromLocalFile(page).toString());
}

}  // namespace qv
