#pragma once
// The state of the fictional game behind the demo site: its characters, who has entered,
// the chat that says something new on every poll, the room's online list and the short
// character info texts. All texts are Windows-1251 bytes.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qvdemo {

struct GameCharacter {
    std::string login;
    std::string realName;
    std::uint32_t id = 0;
    std::string align;    // "1.5", "3.01", "7", "0" ...
    std::string klan;
    std::string rank;
    int level = 0;
    int sex = 0;          // 0 male, 1 female
    int zodiac = 1;
    std::string image;
    int stats[6] = {3, 3, 3, 3, 0, 0};   // natural strength, dexterity, intuition, endurance, intellect, wisdom
    int hpMax = 100;
    std::string petType, petName;
    int petLevel = 0;
    std::string objects;  // the "objects" value of the short info
    bool bot = false;
};

class GameWorld {
public:
    GameWorld();

    // A character name is accepted when it is 2 to 30 characters of letters (Latin or
    // Cyrillic), digits, blanks, '-' and '_', not starting or ending with a blank.
    static bool IsValidName(const std::string& name);

    // Records that a character entered the game (any valid name: every account works here).
    void Enter(const std::string& name);
    bool HasEntered(const std::string& name) const;

    // The known character of that login (a fixed resident or one who entered), or nullptr.
    const GameCharacter* Find(const std::string& login) const;
    // The fixed residents, bots included.
    const std::vector<GameCharacter>& Residents() const { return residents_; }

    // The short character info text (key=value lines), empty for an unknown login.
    std::string ShortInfo(const std::string& login, const std::string& cityHost) const;

    // One chat poll of the character `me`: the script the chat frame runs. `lastId` is the
    // id of the last line the poller has seen (0 on the first poll), `said` the text the
    // poller sends (may be empty). Every poll brings at least one new line.
    std::string ChatPoll(const std::string& me, std::uint64_t lastId, const std::string& said,
                         const std::string& roomName);

    // The online list script for the room: room_name, then one wu call per character
    // present, then the aua call that draws the list.
    std::string OnlineCalls(const std::string& me, const std::string& roomName) const;

    // The wu call of one character (without the "top.frames['activeusers']." prefix).
    static std::string WuCall(int num, const GameCharacter& c, int city);

    // The room the demo's characters stand in.
    static std::string DefaultRoom();
    // The display name of the city a host belongs to ("Столица" for capitalcity...).
    static std::string CityCaption(const std::string& host);

private:
    GameCharacter Newcomer(const std::string& name) const;
    std::string ChatLine(const std::string& me, std::uint64_t n) const;

    std::vector<GameCharacter> residents_;
    std::map<std::string, GameCharacter> entered_;
    std::uint64_t polls_ = 0;
    std::uint64_t lineId_ = 0;
};

}  // namespace qvdemo
