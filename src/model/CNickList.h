#pragma once
// The two nick lists the user keeps by hand in the "qusers" section of inf/users.xml: the
// saved fighters' nicks (items without the attribute "black") and the chat black list (items
// with black="1"). The model behind their windows: load, edit, save. Nicks are UTF-8, as the
// document holds them.

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CNickList {
public:
    enum class Kind { Fighters, BlackList };

    explicit CNickList(Kind kind) : kind_(kind) {}
    Kind GetKind() const { return kind_; }

    // The items of this kind with a non-empty text, in document order.
    void Load(pugi::xml_node qusers);
    // Removes every item of this kind from qusers and appends one item per nick in list
    // order (black="1" for the black list). Items of the other kind stay.
    void Save(pugi::xml_node qusers) const;

    const std::vector<std::string>& Nicks() const { return nicks_; }
    std::size_t Count() const { return nicks_.size(); }

    // Moves the nick at index one place; returns its new index (index unchanged when it
    // cannot move or is out of range).
    int MoveUp(int index);
    int MoveDown(int index);
    // Saved fighters: the trimmed text, when not empty and not in the list yet.
    // Black list: the text as it is, whenever it is not empty.
    // Returns true when a nick was added.
    bool Add(const std::string& text);
    bool Delete(int index);
    bool Replace(int index, const std::string& text);
    void Clear() { nicks_.clear(); }
    bool Contains(const std::string& nick) const;

    // The nick for the private-message handler: "%20", "%2B", "%23", "%3F", "%25" decoded.
    static std::string PrivateNick(const std::string& nick);
    // The character information address of a nick (UTF-8 in, Windows-1251 escaped address
    // out): "http://" + a random city host + "/inf.pl?login=" + the escaped nick.
    static std::string InfoAddress(const std::string& nick);

    // Adds a nick (UTF-8) to the saved fighters of qusers unless it is there (trimmed; an
    // empty text does nothing). Returns true when added.
    static bool AddSavedFighter(pugi::xml_node qusers, const std::string& nick);
    // The black-listed nicks of the users document's qusers section (UTF-8).
    static std::vector<std::string> BlackListed(pugi::xml_node qusers);
    // True when a sender (Windows-1251 game text) is black-listed in qusers.
    static bool IsBlackListed(pugi::xml_node qusers, const std::string& senderCp1251);

private:
    static bool IsBlackItem(pugi::xml_node item) { return static_cast<bool>(item.attribute("black")); }
    Kind kind_;
    std::vector<std::string> nicks_;
};

}  // namespace qv
