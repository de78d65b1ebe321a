#pragma once
// The three bands at the top of the main window (the menu, the browser tool bar, the action
// tool bar) and their saved layout: `Rebar` and `ToolBar` below the users file's settings.

#include <QList>
#include <pugixml.hpp>
#include <vector>

class QAction;
class QMainWindow;
class QMenuBar;
class QToolBar;
class QWidget;

namespace qv {

class CBandBar {
public:
    CBandBar(QMainWindow& window, QMenuBar* menu, QToolBar* browserBar, QToolBar* actionBar);

    // The action tool bar from the saved positions into the action list (unknown ones
    // skipped); captions hidden where a button has a picture; shown only with buttons.
    void RebuildActionBar(const QList<QAction*>& actions, const std::vector<int>& positions);
    // The positions of the action tool bar's buttons in the action list.
    std::vector<int> ActionBarPositions(const QList<QAction*>& actions) const;

    // Restores order, line breaks and widths of the bands named in the saved layout (ids with
    // no band are skipped); hides the browser band in the Z-window layout when it is named.
    // The menu band stays at the top of the window (Qt keeps the menu bar out of the tool-bar
    // area), so its saved place is written but not applied.
    void Restore(pugi::xml_node settings, bool zwEnabled);
    void Save(pugi::xml_node settings) const;

    QWidget* Band(int id) const;

private:
    QMainWindow& window_;
    QMenuBar* menu_;
    QToolBar* browserBar_;
    QToolBar* actionBar_;
};

}  // namespace qv
