#pragma once
// The dungeon floor maps: the dungeons and their floors of inf/dungeon.xml in a tree, and the
// page "dungeon.htm" of the page library, which draws the chosen floor with QVShowDMap.

#include <QWidget>

class QTreeWidget;

namespace qv {

class TMyRegistry;

class TQV;
class TWBrowser;

class TDungeonMap : public QWidget {
    Q_OBJECT
public:
    // settings: its browser's options; data: the dungeons file, which the page draws from.
    TDungeonMap(TMyRegistry& settings, TQV& data, QWidget* parent = nullptr);

    // Shows floor f of dungeon d (both from 0).
    void ShowFloor(int dungeon, int floor);
    // The game went to floor f of dungeon d: the window shows it, appearing without taking
    // the focus when hidden; the same floor again loads nothing.
    void Follow(int dungeon, int floor);
    int Dungeon() const { return dungeon_; }
    int Floor() const { return floor_; }
    TWBrowser& Browser() { return *browser_; }
    QTreeWidget* Tree() const { return tree_; }

    // The page address of a floor: "dungeon.htm?d:f".
    static QString PageAddress(int dungeon, int floor);

private:
    TQV& data_;
    QTreeWidget* tree_ = nullptr;
    TWBrowser* browser_ = nullptr;
    int dungeon_ = -1;
    int floor_ = -1;
};

}  // namespace qv
