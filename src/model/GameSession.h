#pragma once
// What the game has told the client during this run: the character, the city, the main
// frame's name, the battle, hit points and mana. Nothing of it is stored.
//
// The login, navigation and page-call handlers write it (they hold it by reference); every
// other part reads it through a const reference handed to its constructor. The program owns
// one (CProgramObjects); tests make their own.
//
// Text encodings: every string here is Windows-1251 game text, as the pages give it and as the
// pages get it back (characterName, locationText, cityName, battleAddress, sd4, mainFrameName).

#include <string>

namespace qv {

class GameSession {
public:
    std::string characterName;  // the character logged in (Windows-1251)
    std::string locationText;   // the room the online list reports (Windows-1251)
    std::string cityName;       // short name of the current game city (Windows-1251)
    int cityNumber = 0;         // its number in the data module's city list (0: unknown)
    std::string battleAddress;  // the battle page while in battle (Windows-1251)
    int inBattle = 0;
    std::string sd4;            // the game's form token, sent back with posted forms (Windows-1251)
    std::string mainFrameName;  // the name of the frame that shows the game (Windows-1251)

    // Hit points and mana as UpdateHP and UpdateMana of the page calls report them.
    int hp = 0;
    int hpMax = 0;  // argument 2, rounded: the character's full hit points
    double hpShown = 0;
    int hpArg3 = 100;
    int hpArg4 = 12;
    int mana = 0;
    double manaShown = 0;
    int manaArg3 = 100;
    int manaArg4 = 12;

    // UpdateHP(now, max, speed, tick): the numbers are rounded; the shown value keeps its
    // fraction but never exceeds the maximum.
    void UpdateHp(double now, double max, double speed, double tick);
    // UpdateMana(now, max, speed, tick): the maximum is not kept.
    void UpdateMana(double now, double max, double speed, double tick);
};

}  // namespace qv
