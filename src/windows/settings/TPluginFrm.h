#pragma once
// The plug-ins window: a tool bar (add, edit, remove), the list with check boxes and the
// columns "Плагин" and "Файл", and OK, which saves the list and closes.

#include <QDialog>
#include <functional>

#include "core/CPluginList.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class TPluginAddFrm;
class TQV;

class TPluginFrm : public QDialog {
    Q_OBJECT
public:
    TPluginFrm(TQV& data, const std::string& programFolder, QWidget* parent = nullptr);

    // The list from the `plugins` section; its lines.
    void Load();
    // The list into the `plugins` section.
    void Save();

    void Add();
    void EditSelected();
    void RemoveSelected();

    CPluginList& List() { return list_; }
    QTreeWidget* Tree() const { return tree_; }
    // The add/edit dialog while it is open (tests fill it), else nullptr.
    TPluginAddFrm* AddDialog() const { return addDialog_; }

private:
    void ShowEntry(QTreeWidgetItem* item, const CPluginList::Entry& entry);
    bool RunAddDialog(const QString& file, const QString& function);

    TQV& data_;
    CPluginList list_;
    QTreeWidget* tree_;
    TPluginAddFrm* addDialog_ = nullptr;
    bool loading_ = false;
    std::string lastFile_, lastFunction_, lastName_;  // the add dialog's answer
};

}  // namespace qv
