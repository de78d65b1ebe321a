#pragma once
// The navigator: a tree of the game's places (inf/navigation.xml), "start" to walk from the
// room the character stands in to the chosen place, and the count of steps left. Each step is
// opened in the game's main frame when the page says the character may move again.

#include <QWidget>
#include <functional>
#include <string>

#include <pugixml.hpp>

#include "model/CNavigatorRoute.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class IFrame;

class TnavFrm : public QWidget {
    Q_OBJECT
public:
    // root: the navigation document's element; room: the room text the game last showed
    // (cp1251); fraction: the random text of each step's address.
    TnavFrm(pugi::xml_node root, std::function<std::string()> room, std::function<std::string()> fraction,
            IFrame& frame, QWidget* parent = nullptr);

    // Reads the places into the tree again.
    void Fill();
    // "start": the route to the selected place; its first step opens at once. False (with the
    // reason in the label) when there is no route.
    bool StartRoute();
    // The page call QVMoveAllow: the next step, or the notice that the route is done.
    void MoveAllowed();

    QTreeWidget* Tree() const { return tree_; }
    QLabel* Status() const { return status_; }
    QPushButton* StartButton() const { return start_; }
    const CNavigatorRoute& Route() const { return route_; }

private:
    void AddChildren(pugi::xml_node node, QTreeWidgetItem* parent);
    void ShowRemaining();

    pugi::xml_node root_;
    std::function<std::string()> room_;
    std::function<std::string()> fraction_;
    IFrame& frame_;
    CNavigatorRoute route_;
    QTreeWidget* tree_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* start_ = nullptr;
};

}  // namespace qv
