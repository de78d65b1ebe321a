#pragma once
// The stored game accounts of inf/users.xml: the `user` elements of the section `users`
// (login, password, the order office's pofl/pofp, the markers of the password vault) with the
// active one in users/active, and the order site's account in the section `Orvane`. The one
// place that finds these sections; reading never adds a section, writing creates the one it
// needs. Texts are UTF-8, as the document holds them. Passwords are whatever the document holds
// (the data module decodes them at load and the vault fills them in).

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/CAccountList.h"

namespace qv {

class CXMLWraper;

class CAccountStore {
public:
    explicit CAccountStore(CXMLWraper& users);

    // The `user` elements in document order.
    std::vector<pugi::xml_node> Accounts() const;
    int Count() const;
    // users/active, -1 when there is none.
    int Active() const;
    // The account at a position, empty when out of range.
    pugi::xml_node At(int index) const;
    // The first account of exactly this login, or empty.
    pugi::xml_node Find(const std::string& login) const;
    // The account of a login; a missing one is appended with the login and an empty password.
    pugi::xml_node FindOrAdd(const std::string& login);

    // The section itself, created when missing, for the editors that change it in place.
    pugi::xml_node Section();
    // The settings dialog's editor (add, change, remove, choose the active one).
    CAccountList Editor() { return CAccountList(Section()); }
    // The order site's account (`Orvane`, which the option table also writes), created when missing.
    pugi::xml_node OrderSiteAccount();

private:
    pugi::xml_node Users() const;
    pugi::xml_node root_;
};

}  // namespace qv
