#pragma once
// The tracked characters: an ordered list of owned records, sorted into the named sections of
// the "persones" node of inf/users.xml ("section" elements with a title, each holding one
// "pers" element per character). A record's Section is the position of its section among the
// children of "persones".

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "model/CBKUser.h"

namespace qv {

class CBKUsers {
public:
    static constexpr const char* kNodeName = "persones";

    int Count() const { return static_cast<int>(items_.size()); }
    CBKUser* Item(int index) const;
    // Takes ownership; returns the new record's index.
    int Add(std::unique_ptr<CBKUser> user);
    // First record with exactly this login (case-sensitive), or nullptr / -1.
    CBKUser* Find(const std::string& login) const;
    int IndexOf(const std::string& login) const;
    // Takes the record out of the list without freeing it.
    std::unique_ptr<CBKUser> Remove(int index);
    // Frees the record.
    void Delete(int index);
    void Clear() { items_.clear(); }

    // Load from / save into the "persones" node (its attributes are UTF-8; records hold
    // Windows-1251). Load appends to the list.
    void Load(pugi::xml_node persones);
    void Save(pugi::xml_node persones) const;

    // ---- what the tracked-characters window does with the list ----
    // The records shown for a tree selection: all for section -1, else those of the section.
    std::vector<int> Rows(int section) const;
    // Adds a copy of the dialog's record to a section. Shows the warning box and adds nothing
    // without a section ("Выбирете категорию") or when the login is already tracked; an empty
    // login adds nothing. Returns the new index or -1.
    int CreateCharacter(const CBKUser& edited, int section);
    // Section titles (UTF-8) in order.
    static std::vector<std::string> SectionTitles(pugi::xml_node persones);
    // Adds a section with a title (UTF-8); returns its index.
    static int AddSection(pugi::xml_node persones, const std::string& title);
    static bool RenameSection(pugi::xml_node persones, int section, const std::string& title);
    // Removes the section and its characters; later sections' characters move down one.
    bool DeleteSection(pugi::xml_node persones, int section);

    // The texts of a record's row (UTF-8): Id (the caption), Login, Level, Align, Klan, Rank,
    // GameCity, Room, Battle, "-" and TimerEnabled.
    static std::vector<std::string> RowTexts(const CBKUser& user);

    // The side panel's script: "users = {" + the entries + "};UpdateSortView();".
    std::string PanelScript() const;

private:
    std::vector<std::unique_ptr<CBKUser>> items_;
};

}  // namespace qv
