/*
 * Tracks the room each login stands in and moves it along a fixed table of exits; a login never
 * moved stands in GameWorld's default room.
 */
#include "RoomMap.h"

#include "GameWorld.h"
#include "UrlText.h"

namespace qvdemo {

namespace {

struct Edge {
    const char* from;
    const char* path;
    const char* to;
};
// Out of the hall and back: each way in has its way back ("1.x" in, "2.x" out).
const Edge kEdges[] = {
    {"Зал воинов", "1.100", "Центральная площадь"},  {"Зал воинов", "1.200", "Бойцовский клуб"},
    {"Центральная площадь", "2.100", "Зал воинов"},  {"Центральная площадь", "1.120", "Магазин"},
    {"Центральная площадь", "1.130", "Банк"},        {"Магазин", "2.120", "Центральная площадь"},
    {"Банк", "2.130", "Центральная площадь"},        {"Бойцовский клуб", "2.200", "Зал воинов"},
};

}  // namespace

std::string RoomMap::RoomOf(const std::string& login) const {
    const auto it = rooms_.find(login);
    return it == rooms_.end() ? GameWorld::DefaultRoom() : it->second;
}

std::vector<RoomMap::Exit> RoomMap::Exits(const std::string& room) {
    std::vector<Exit> exits;
    for (const Edge& e : kEdges)
        if (W(e.from) == room) exits.push_back({e.path, W(e.to)});
    return exits;
}

// A move succeeds only by a path leaving the current room, e.g. "1.100" from "Зал воинов" to the
// square and "2.100" back; an unknown path returns false and leaves the room unchanged.
bool RoomMap::Move(const std::string& login, const std::string& path) {
    for (const Exit& e : Exits(RoomOf(login))) {
        if (e.path != path) continue;
        rooms_[login] = e.to;
        return true;
    }
    return false;
}

}  // namespace qvdemo
