#pragma once
// The item encyclopedia: a tree of topics (reference pages of the page library, item
// categories, dungeon floors, the dresser) beside a browser. Item categories show the items
// page, which asks the window for the items of the chosen category within the level range.

#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class CComplectPanel;
class IFrame;
class TMyRegistry;
class TQV;
class TWBrowser;
struct BeforeNavigateArgs;

class TencFrm : public QWidget {
    Q_OBJECT
public:
    TencFrm(TMyRegistry& settings, TQV& data, IFrame& frame, QWidget* parent = nullptr);

    // Reads the level range from the edit and reloads the items page.
    void ApplyLevels();
    // Handles a click on a tree node (the current one when item is null).
    void NodeClicked(QTreeWidgetItem* item);
    // The items page's question: the items of the chosen category within the levels (cp1251).
    std::string CategoryContent() const;

    QTreeWidget* Tree() const { return tree_; }
    TWBrowser* Browser() const { return browser_; }
    QLabel* CaptionLabel() const { return caption_; }
    QLineEdit* LevelEdit() const { return levels_; }
    QWidget* LevelPanel() const { return levelPanel_; }
    CComplectPanel* ComplectPanel() const { return complect_; }
    const std::string& SelectedCategory() const { return selectedCategory_; }
    int LevelLow() const { return levelLow_; }
    int LevelHigh() const { return levelHigh_; }
    const std::string& ItemsPageAddress() const { return itemsPageAddress_; }
    // The address the browser was last sent to.
    const QString& LastAddress() const { return lastAddress_; }

    // The dresser's question for a character's information in the dresser form (cp1251 in and
    // out); by default fetched from the game as the main window's pages get it.
    std::function<std::string(const std::string& name)> characterInfo;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildTree();
    void Navigate(const QString& address);
    void BeforeNavigate(BeforeNavigateArgs& args);

    TMyRegistry& settings_;
    TQV& data_;
    IFrame& frame_;
    QTreeWidget* tree_ = nullptr;
    QLabel* caption_ = nullptr;
    QWidget* levelPanel_ = nullptr;
    QLineEdit* levels_ = nullptr;
    CComplectPanel* complect_ = nullptr;
    TWBrowser* browser_ = nullptr;
    std::string itemsPageAddress_;
    std::string separator_;
    std::string selectedCategory_;
    int levelLow_ = 0;
    int levelHigh_ = 21;
    bool firstShown_ = false;
    QString lastAddress_;
};

}  // namespace qv
