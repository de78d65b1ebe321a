/*
 * Reads the `users` and `Orvane` sections under the root copied from the wrapper. Lookups go
 * through Users(), which gives an empty node when the root or the section is missing. Reading an
 * empty document therefore yields no accounts, -1 as active and empty nodes, without adding
 * anything. Only Section, OrderSiteAccount and FindOrAdd go through TQV::Section.
 */
#include "core/CAccountStore.h"

#include "core/CXMLWraper.h"
#include "core/TQV.h"

namespace qv {

namespace {
constexpr const char* kSection = "users";
constexpr const char* kOrderSite = "Orvane";
}  // namespace

CAccountStore::CAccountStore(CXMLWraper& users) : root_(users.root) {}

pugi::xml_node CAccountStore::Users() const { return root_ ? root_.child(kSection) : pugi::xml_node(); }

pugi::xml_node CAccountStore::Section() { return TQV::Section(root_, kSection); }

pugi::xml_node CAccountStore::OrderSiteAccount() { return TQV::Section(root_, kOrderSite); }

std::vector<pugi::xml_node> CAccountStore::Accounts() const {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node u : Users().children("user")) out.push_back(u);
    return out;
}

// The vector is built only to take its size.
int CAccountStore::Count() const { return static_cast<int>(Accounts().size()); }

int CAccountStore::Active() const { return Users().attribute("active").as_int(-1); }

pugi::xml_node CAccountStore::At(int index) const {
    // A negative index never equals i, which starts at 0, so it falls through to the empty node.
    int i = 0;
    for (pugi::xml_node u : Users().children("user"))
        if (i++ == index) return u;
    return {};
}

pugi::xml_node CAccountStore::Find(const std::string& login) const {
    for (pugi::xml_node u : Users().children("user"))
        if (login == u.attribute("login").value()) return u;
    return {};
}

pugi::xml_node CAccountStore::FindOrAdd(const std::string& login) {
    if (pugi::xml_node found = Find(login)) return found;
    pugi::xml_node users = Section();
    // Without a section node nothing is appended, and the empty node is returned.
    if (!users) return {};
    pugi::xml_node added = users.append_child("user");
    added.append_attribute("login") = login.c_str();
    // The password starts empty, so later reads find both attributes present.
    added.append_attribute("password") = "";
    return added;
}

}  // namespace qv
