#include "windows/settings/TPluginFrm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/CLocalizer.h"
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
    tree_ = new QTreeWidget(this);
    tree_->setHeaderLabels({QStringLiteral("Плагин"), QStringLiteral("Файл")});
    tree_->setRootIsDecorated(false);
    tree_->setAccessibleName(L(189));
    tree_->header()->setSectionResizeMode(QHeaderView::Stretch);
    tree_->setMinimumSize(560, 180);
    auto* ok = new QPushButton(L(167), this);
    ok->setDefault(true);
    connect(add, &QAction::triggered, this, [this] { Add(); });
    connect(edit, &QAction::triggered, this, [this] { EditSelected(); });
    connect(remove, &QAction::triggered, this, [this] { RemoveSelected(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        Save();
        accept();
    });
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (loading_ || column != 0) return;
        list_.SetState(tree_->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);
    Load();
}

void TPluginFrm::ShowEntry(QTreeWidgetItem* item, const CPluginList::Entry& entry) {
    loading_ = true;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setText(0, U(entry.caption));
    item->setText(1, U(entry.file));
    item->setCheckState(0, entry.state != 0 ? Qt::Checked : Qt::Unchecked);
    loading_ = false;
}

void TPluginFrm::Load() {
    list_.Load(TQV::Section(data_.usersDocument, "plugins"));
    loading_ = true;
    tree_->clear();
    for (const CPluginList::Entry& e : list_.Entries()) ShowEntry(new QTreeWidgetItem(tree_), e);
    loading_ = false;
}

void TPluginFrm::Save() { list_.Save(TQV::Section(data_.usersDocument, "plugins")); }

bool TPluginFrm::RunAddDialog(const QString& file, const QString& function) {
    TPluginAddFrm dialog(this);
    if (!file.isNull()) {
        dialog.FileEdit()->setText(file);
        dialog.FunctionEdit()->setText(function);
    }
    addDialog_ = &dialog;
    const bool ok = dialog.exec() == QDialog::Accepted;
    addDialog_ = nullptr;
    if (!ok) return false;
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
    const int row = tree_->indexOfTopLevelItem(item);
    if (!RunAddDialog(item->text(1), item->text(0))) return;
    if (list_.Edit(row, lastFile_, lastName_)) ShowEntry(item, list_.Entries()[static_cast<size_t>(row)]);
}

void TPluginFrm::RemoveSelected() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item) return;
    list_.Remove(tree_->indexOfTopLevelItem(item));
    delete item;
}

}  // namespace qv
