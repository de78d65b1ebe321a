#pragma once
// What the `external` object asks of the rest of the program for the getters it answers
// itself. Everything has a harmless default so a browser without a host still answers.

#include <string>
#include <vector>

namespace qv {

class GameSession;

// One entry of the online list as the online entry object shows it.
struct OnlineEntryValues {
    std::string login;  // cp1251
    int id = 0;
    double align = 0;
    std::string klan;  // cp1251
    int level = 0, sleep = 0, travma = 0, city = 0;
    std::string att;  // cp1251
};

class IExternalHost {
public:
    virtual ~IExternalHost() = default;
    virtual int OnlineCount() { return 0; }
    virtual bool OnlineEntry(int /*index*/, OnlineEntryValues& /*out*/) { return false; }
    // The character's information: form 0 the dresser form, form 1 the script form (cp1251).
    virtual std::string CharInfo(const std::string& /*name*/, int /*form*/) { return {}; }
    // The plug-in configuration page text (cp1251).
    virtual std::string PluginsConfig() { return {}; }
    // Queues names for the other-nicknames lookup.
    virtual void QueueMults(const std::vector<std::string>& /*names*/) {}
    // The city buttons block for the battle-log search (cp1251).
    virtual std::string CityLogSnippet() { return {}; }
    // What the game has told the client (the frame name, the battle, the character); none for a
    // browser outside the frame.
    virtual const GameSession* Session() { return nullptr; }
};

}  // namespace qv
