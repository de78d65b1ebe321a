/*
 * Stores and checks the program password as a name plus a libsodium password hash, both held in
 * one child element of the settings node.
 */
#include "core/CProgramPassword.h"

#include <sodium.h>

#include "core/TMyRegistry.h"

namespace qv {

namespace {
constexpr const char* kElement = "ProgramPassword";
}

bool CProgramPassword::Armed(const TMyRegistry& settings) { return settings.Secure1 == 1 && settings.Secure2 == 1; }

std::string CProgramPassword::StoredName() const { return settings_.child(kElement).attribute("name").value(); }
std::string CProgramPassword::StoredHash() const { return settings_.child(kElement).attribute("hash").value(); }

bool CProgramPassword::IsSet() const { return !StoredHash().empty(); }

bool CProgramPassword::Set(const std::string& name, const std::string& password) {
    // sodium_init returns below zero only on failure. A null settings node leaves nowhere to store
    // the hash.
    if (sodium_init() < 0 || !settings_) return false;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    // The element is touched only after hashing has succeeded, so a failure leaves the document as
    // it was.
    pugi::xml_node e = settings_.child(kElement);
    if (!e) e = settings_.append_child(kElement);
    // Any other attributes of the element are dropped too.
    e.remove_attributes();
    e.append_attribute("name").set_value(name.c_str());
    e.append_attribute("hash").set_value(hash);
    sodium_memzero(hash, sizeof hash);
    return true;
}

bool CProgramPassword::Check(const std::string& name, const std::string& password) const {
    // The name must match exactly before the slow verify runs. The stored string carries its own
    // salt and limits.
    if (sodium_init() < 0 || !IsSet() || name != StoredName()) return false;
    const std::string hash = StoredHash();
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace qv
