#pragma once
// The places of the demo city a character can walk between, and where each character stands.
// A step goes through an exit named by its path value (main.pl?path=1.100); every character
// starts in the warriors' hall. Texts are Windows-1251.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qvdemo {

class RoomMap {
public:
    struct Exit {
        std::string path;  // the value of "path=" that takes it
        std::string to;    // the room it leads to
    };

    std::string RoomOf(const std::string& login) const;
    // Walks through the exit of the character's room with that path value; false (staying)
    // when the room has none.
    bool Move(const std::string& login, const std::string& path);
    static std::vector<Exit> Exits(const std::string& room);

private:
    std::map<std::string, std::string> rooms_;
};

}  // namespace qvdemo
