#pragma once
// "Избранное": the program's own links, as the side panel shows them, edited in place. The
// tree of folders and links on the left, the chosen item's name and address on the right;
// every edit goes into the links section at once (it is saved with the data files). Opened
// with a title and an address it starts with a new link holding them, chosen. Items are
// dragged into folders and out of them in the tree; the Delete key removes the chosen one.

#include <QDialog>

#include "core/CLinkTree.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class TLinksFrm : public QDialog {
    Q_OBJECT
public:
    explicit TLinksFrm(pugi::xml_node links, QWidget* parent = nullptr);

    // Shows the tree as the document holds it now; with a caption or an address, a new link
    // holding them is added (into the chosen folder, else the root) and chosen.
    void Start(const QString& caption = {}, const QString& address = {});

    // The item chosen in the tree; empty when none.
    pugi::xml_node Current() const;
    void Choose(pugi::xml_node item);

    const CLinkTree& Links() const { return links_; }
    QTreeWidget* Tree() const { return tree_; }
    QLineEdit* CaptionEdit() const { return caption_; }
    QLineEdit* AddressEdit() const { return address_; }
    QPushButton* AddLinkButton() const { return addLink_; }
    QPushButton* AddFolderButton() const { return addFolder_; }
    QPushButton* RemoveButton() const { return remove_; }
    QPushButton* UpButton() const { return up_; }
    QPushButton* DownButton() const { return down_; }
    QPushButton* CloseButton() const { return close_; }

public slots:
    void AddLink();
    void AddFolder();
    // A folder that holds anything is removed only after the user agrees.
    void RemoveCurrent();
    void MoveUp();
    void MoveDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chosen item dropped at a point of the tree: into a folder when on the middle of its
    // row, else before or after the row's item; below the last row to the root's end.
    void DropCurrentAt(const QPoint& pos);
    // New items go into the chosen folder, or beside the chosen link.
    pugi::xml_node TargetFolder() const;
    void Rebuild(pugi::xml_node choose);
    void Fill(pugi::xml_node folder, QTreeWidgetItem* parent);
    QTreeWidgetItem* ItemOf(pugi::xml_node node) const;
    void ShowCurrent();
    void UpdateButtons();
    void EditNew(pugi::xml_node added);

    CLinkTree links_;
    QTreeWidget* tree_ = nullptr;
    QLineEdit* caption_ = nullptr;
    QLineEdit* address_ = nullptr;
    QPushButton* addLink_ = nullptr;
    QPushButton* addFolder_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace qv
