#pragma once
// Keeps the dungeon floor map with the game: when a game page whose address has "dungeon.pl"
// completes and `showmap` is 1, the page's dungeon and floor (CDungeonPlace) go to the map
// window, which opens without taking the focus from the game or moves to the new floor.

#include <QString>

namespace qv {

class TMyRegistry;
class TQV;
class TWBrowser;
struct FrameReport;

class CDungeonMapFollower {
public:
    static bool IsDungeonPage(const QString& address);
    // browser: the game's browser; frame: the frame whose document completed in it.
    static void PageComplete(TWBrowser& browser, const FrameReport& frame, const TMyRegistry& settings,
                             const TQV& data);
};

}  // namespace qv
