/*
 * Edits the `user` children of one `users` node by position. Every index-based call walks the
 * children in document order through At, so positions shift once an account is removed. The active
 * position is stored as the text of the node's `active` attribute and reads back as -1 when that
 * attribute is absent.
 */
#include "core/CAccountList.h"

namespace qv {

pugi::xml_node CAccountList::At(int index) const {
    // Negative and past-the-end indexes both give an empty node, so Login and Password then return
    // empty text.
    if (index < 0) return {};
    int i = 0;
    for (pugi::xml_node u : users_.children("user"))
        if (i++ == index) return u;
    return {};
}

int CAccountList::Count() const {
    int n = 0;
    for (pugi::xml_node u : users_.children("user")) (void)u, ++n;
    return n;
}

std::vector<std::string> CAccountList::Logins() const {
    std::vector<std::string> out;
    for (pugi::xml_node u : users_.children("user")) out.emplace_back(u.attribute("login").value());
    return out;
}

std::string CAccountList::Login(int index) const { return At(index).attribute("login").value(); }
std::string CAccountList::Password(int index) const { return At(index).attribute("password").value(); }

int CAccountList::Active() const { return users_.attribute("active").as_int(-1); }

void CAccountList::SetActive(int value) {
    pugi::xml_attribute a = users_.attribute("active");
    // The attribute is created on first use, so a list that never had an active account gains one
    // here.
    if (!a) a = users_.append_attribute("active");
    a.set_value(std::to_string(value).c_str());
}

void CAccountList::Select(int index) {
    // Count walks every child; with 3 accounts, Select(3) or Select(-1) leaves active unchanged.
    if (index >= 0 && index < Count()) SetActive(index);
}

void CAccountList::Add(const std::string& login, const std::string& password) {
    pugi::xml_node u = users_.append_child("user");
    u.append_attribute("login").set_value(login.c_str());
    u.append_attribute("password").set_value(password.c_str());
}

void CAccountList::SaveActive(const std::string& login, const std::string& password) {
    pugi::xml_node u = At(Active());
    // An active value of -1 reaches At's negative check, so nothing is written.
    if (!u) return;
    for (const char* name : {"login", "password"})
        if (!u.attribute(name)) u.append_attribute(name);
    u.attribute("login").set_value(login.c_str());
    u.attribute("password").set_value(password.c_str());
}

void CAccountList::RemoveActive() {
    if (Count() == 0) return;
    const int active = Active();
    pugi::xml_node u = At(active);
    if (!u) return;
    users_.remove_child(u);
    // With active 2 of 3 the new active is 1, the account before it; removing position 0 stores
    // -1.
    SetActive(active - 1);
}

}  // namespace qv
