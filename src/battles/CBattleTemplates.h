#pragma once
// Battle request templates: named request settings kept in the battleShablons section of
// inf/users.xml (one `item` per template, in list order), and the form body the main window
// posts to the city's zayavka.pl for a template.

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

struct BattleTemplate {
    enum : int { kPhysical = 0, kContract = 1, kGroup = 2, kChaotic = 3 };
    std::string caption;  // UTF-8, as the document holds it
    int type = kPhysical;
    int startTime = 0;    // index into StartTimes()
    int TimeOut = 0;      // index into TimeOuts()
    int myTeamLevel = 0;  // index into OwnLevels(type)
    int myTeamCount = 0;
    int TeamLevel = 0;    // index into OpponentLevels()
    int TeamCount = 0;
    std::string comment;  // UTF-8
    bool Kulak = false;
    bool Travma = false;
    bool DeathDamage = false;  // attribute "Death-Damage"
    bool Invisible = false;
    int nLogin = 0;            // index into FighterCounts()
};

// Which controls of the templates window are enabled for a battle type.
struct TemplateControls {
    bool start = false, timeOut = false, ownLevel = false, opponentLevel = false;
    bool fighters = false, ownCount = false, opponentCount = false, comment = false;
    bool kulak = false, travma = false, deathDamage = false, invisible = false;
};

struct BattleRequest {
    std::string body;    // Windows-1251 form body
    std::string suffix;  // "?level=..."
    bool Empty() const { return body.empty(); }
};

class CBattleTemplates {
public:
    // section: the battleShablons element (the caller finds or creates it).
    explicit CBattleTemplates(pugi::xml_node section);

    // Captions of the templates in list order (UTF-8).
    std::vector<std::string> Captions() const;
    int Count() const;
    // The template at index, as selecting it fills the controls. An element without nLogin
    // gets nLogin = 0 written. Returns false for a bad index.
    bool Select(int index, BattleTemplate& out);
    // Appends a template; returns its index.
    int Add(const BattleTemplate& t);
    // Writes a template into the element at index; false for a bad index.
    bool Save(int index, const BattleTemplate& t);
    // Removes the element at index; false for a bad index.
    bool Remove(int index);

    // The form body and address suffix of template n with the session value (Windows-1251).
    // Empty for a missing template or a type without a request; a contract template shows
    // the warning box "Not worked yet...".
    BattleRequest BuildRequest(int n, const std::string& session) const;

    // A count edit's text read as an integer (digits, optional sign, surrounding blanks);
    // false when it is not an integer: the window then writes nothing.
    static bool ParseCount(const std::string& text, int& value);

    static TemplateControls ControlsFor(int type);
    // List texts (UTF-8).
    static const std::vector<std::string>& TypeNames();
    static const std::vector<std::string>& StartTimes();
    static const std::vector<std::string>& TimeOuts();
    static const std::vector<std::string>& OwnLevels(int type);
    static const std::vector<std::string>& OpponentLevels();
    static const std::vector<std::string>& FighterCounts();

private:
    pugi::xml_node Element(int index) const;
    static void Write(pugi::xml_node e, const BattleTemplate& t);
    static BattleTemplate Read(pugi::xml_node e);
    pugi::xml_node section_;
};

}  // namespace qv
