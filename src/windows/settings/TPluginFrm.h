#pragma once
// The plug-ins window: a tool bar (add, edit, remove), the list with check boxes and the
// columns "Плагин" and "Файл", and OK, which saves the list and closes. Beside them: the shipped
// example plug-in, the plug-ins' error log, and their configuration page (plugins/config.htm),
// which opens in the client's browser.

#include <QDialog>
#include <functional>

#include "core/CPluginList.h"

class QDialog;
class QPlainTextEdit;
class QPushButton;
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
    // Adds the example plug-in shipped with the client; false when it is not installed.
    bool AddExample();
    // Shows the plug-ins' error log (a child dialog, refreshed on every call).
    void ShowLog();
    // Saves the list, closes and opens the configuration page (when it exists).
    void OpenConfigPage();

    // Opens an address in the client's browser (set by the window's owner).
    std::function<void(const QString& address)> OnOpenPage;
    QDialog* LogDialog() const { return logDialog_; }
    QPlainTextEdit* LogText() const { return logText_; }
    QPushButton* ConfigButton() const { return configButton_; }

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
    QDialog* logDialog_ = nullptr;
    QPlainTextEdit* logText_ = nullptr;
    QPushButton* configButton_ = nullptr;
    bool loading_ = false;
    std::string lastFile_, lastFunction_, lastName_;  // the add dialog's answer
};

}  // namespace qv
