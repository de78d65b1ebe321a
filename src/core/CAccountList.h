#pragma once
// The stored game accounts (the `user` children of `users`) as the settings dialog edits them:
// the logins in order, the active one (users/active), add, save over the active one, remove.
// Texts are UTF-8, as the document holds them.

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CAccountList {
public:
    explicit CAccountList(pugi::xml_node users) : users_(users) {}

    int Count() const;
    std::vector<std::string> Logins() const;
    std::string Login(int index) const;
    std::string Password(int index) const;

    // users/active (-1 = none).
    int Active() const;
    // Choosing an account makes it the active one; out of range does nothing.
    void Select(int index);

    // Appends an account with the texts as typed.
    void Add(const std::string& login, const std::string& password);
    // Writes the texts into the active account; nothing while there are no accounts (or none
    // is active).
    void SaveActive(const std::string& login, const std::string& password);
    // Removes the active account; active becomes the old value minus 1 (so removing the first
    // leaves -1). Nothing while there are no accounts.
    void RemoveActive();

private:
    pugi::xml_node At(int index) const;
    void SetActive(int value);
    pugi::xml_node users_;
};

}  // namespace qv
