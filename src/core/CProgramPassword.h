#pragma once
// The program password that locks restoring the window from the tray: a name and a salted,
// slow hash of the password (libsodium crypto_pwhash_str), kept in settings/ProgramPassword
// of the users document. The password itself is never stored.

#include <string>

#include <pugixml.hpp>

namespace qv {

class TMyRegistry;

class CProgramPassword {
public:
    // settings is the `settings` element of the users document.
    explicit CProgramPassword(pugi::xml_node settings) : settings_(settings) {}

    // The lock is armed when both Secure1 and Secure2 are 1.
    static bool Armed(const TMyRegistry& settings);

    // A name and a hash are stored.
    bool IsSet() const;
    // Stores the name and a new hash of the password. False when hashing failed (out of
    // memory); nothing is changed then.
    bool Set(const std::string& name, const std::string& password);
    // The typed name equals the stored one and the password verifies against the hash.
    bool Check(const std::string& name, const std::string& password) const;

    std::string StoredName() const;
    std::string StoredHash() const;

private:
    pugi::xml_node settings_;
};

}  // namespace qv
