#include "core/CPasswordVault.h"

#include <set>

#include "core/CAccountStore.h"
#include "core/CXMLWraper.h"
#include "core/IPasswordStore.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"

namespace qv {

namespace {

bool Marked(pugi::xml_node node, const char* marker = CPasswordVault::kStoreAttribute) {
    return std::string(node.attribute(marker).value()) == CPasswordVault::kStoreName;
}

void Mark(pugi::xml_node node, bool on, const char* marker = CPasswordVault::kStoreAttribute) {
    if (on) {
        pugi::xml_attribute a = node.attribute(marker);
        if (!a) a = node.append_attribute(marker);
        a.set_value(CPasswordVault::kStoreName);
    } else {
        node.remove_attribute(marker);
    }
}

}  // namespace

CPasswordVault::CPasswordVault(IPasswordStore* store) : store_(store), available_(store && store->Available()) {}

bool CPasswordVault::Put(const std::string& key, const std::string& secret) {
    if (!available_) return false;
    auto it = held_.find(key);
    if (it != held_.end() && it->second == secret) return true;
    const IPasswordStore::Result r = store_->Write(key, secret);
    if (r == IPasswordStore::Result::Unavailable) available_ = false;
    if (r != IPasswordStore::Result::Ok) return false;
    held_[key] = secret;
    return true;
}

void CPasswordVault::AfterLoad(CXMLWraper& users, TMyRegistry& settings) {
    if (!available_) return;
    // One read fills in a password the store keeps; a password still in the file is given to
    // the store now, and the file gives it up at the save.
    auto fetch = [this](const std::string& key, std::string& into) {
        std::string secret;
        const IPasswordStore::Result r = store_->Read(key, secret);
        if (r == IPasswordStore::Result::Unavailable) available_ = false;
        // Not given: a locked keyring answers like one without the entry, so the entry is
        // taken to be still there until a new password replaces it.
        if (r != IPasswordStore::Result::Ok) unreadable_.insert(key);
        if (r != IPasswordStore::Result::Ok) return;
        held_[key] = secret;
        into = secret;
    };
    // A marked, empty attribute is filled from the store; a password in the file goes to it.
    auto adopt = [&](pugi::xml_node node, const char* attribute, const std::string& key, const char* marker) {
        pugi::xml_attribute a = node.attribute(attribute);
        if (Marked(node, marker) && !*a.value()) {
            std::string secret;
            fetch(key, secret);
            if (!a) a = node.append_attribute(attribute);
            a.set_value(secret.c_str());
        } else if (*a.value()) {
            Put(key, a.value());
        }
    };
    for (pugi::xml_node user : CAccountStore(users).Accounts()) {
        if (!available_) break;
        const std::string login = user.attribute("login").value();
        if (!user.attribute("password")) user.append_attribute("password");
        adopt(user, "password", AccountKey(login), kStoreAttribute);
        // The account's order-office password, only where the account has one.
        adopt(user, "pofp", OfficeKey(login), kOfficeStoreAttribute);
    }
    pugi::xml_node orvane = CAccountStore(users).OrderSiteAccount();
    if (!available_ || !orvane) return;
    if (Marked(orvane) && settings.Password.empty())
        fetch(kOrderSiteKey, settings.Password);
    else if (!settings.Password.empty())
        Put(kOrderSiteKey, settings.Password);
}

void CPasswordVault::BeforeSave(CXMLWraper& users) {
    std::set<std::string> kept;
    // Decides one password's place; returns whether the file's attribute is to be emptied.
    auto place = [&](pugi::xml_node node, pugi::xml_attribute password, const std::string& key,
                     const char* marker = kStoreAttribute) {
        const std::string secret = password.value();
        if (secret.empty() && unreadable_.count(key) != 0) {
            // Kept in a store that would not give it now (a locked keyring): it stays there.
            Mark(node, true, marker);
            return;
        }
        if (!available_) {
            // An entry the store keeps but could not give now stays there (and marked); a
            // password typed since goes into the file as before.
            if (!secret.empty()) Mark(node, false, marker);
            return;
        }
        if (secret.empty() || kept.count(key) != 0 || !Put(key, secret)) {
            // No password, a second account of the same name, or a store that refused: the
            // file keeps what it has.
            Mark(node, false, marker);
            return;
        }
        kept.insert(key);
        Mark(node, true, marker);
        password.set_value("");
    };
    for (pugi::xml_node user : CAccountStore(users).Accounts()) {
        pugi::xml_attribute password = user.attribute("password");
        if (!password) password = user.append_attribute("password");
        place(user, password, AccountKey(user.attribute("login").value()));
        // An office password is placed only where there is one (or was, in the store).
        pugi::xml_attribute office = user.attribute("pofp");
        if (office || Marked(user, kOfficeStoreAttribute)) {
            if (!office) office = user.append_attribute("pofp");
            place(user, office, OfficeKey(user.attribute("login").value()), kOfficeStoreAttribute);
        }
    }
    if (pugi::xml_node orvane = CAccountStore(users).OrderSiteAccount()) {
        pugi::xml_attribute password = orvane.attribute("Password");
        if (!password) password = orvane.append_attribute("Password");
        place(orvane, password, kOrderSiteKey);
    }
    // Entries of accounts removed or renamed in this run.
    if (!available_) return;
    for (auto it = held_.begin(); it != held_.end();) {
        if (kept.count(it->first) == 0 && store_->Remove(it->first) != IPasswordStore::Result::Unavailable)
            it = held_.erase(it);
        else
            ++it;
    }
}

std::string CPasswordVault::PlaceOfAccount(pugi::xml_node user, bool encoded) {
    if (Marked(user) && !*user.attribute("password").value()) return kStoreName;
    if (!*user.attribute("password").value()) return "none";
    return encoded ? "users.xml (encoded)" : "users.xml (plain text)";
}

std::string CPasswordVault::PlaceOfOffice(pugi::xml_node user) {
    if (Marked(user, kOfficeStoreAttribute) && !*user.attribute("pofp").value()) return kStoreName;
    return *user.attribute("pofp").value() ? "users.xml (encoded)" : "none";
}

std::string CPasswordVault::PlaceOfOrderSite(pugi::xml_node orvane) {
    if (Marked(orvane) && !*orvane.attribute("Password").value()) return kStoreName;
    return *orvane.attribute("Password").value() ? "users.xml (plain text)" : "none";
}

}  // namespace qv
