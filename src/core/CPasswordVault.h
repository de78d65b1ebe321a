#pragma once
// Where the passwords of the stored accounts, their order-office passwords (`pofp`) and the
// order site's password are kept on disk. With a password store that answers, each lives there,
// one entry per account ("account/" + login, "office/" + login, and "order-site"); the data file
// keeps an empty attribute and a marker on its element (kStoreAttribute = kStoreName, for an
// office password kOfficeStoreAttribute = kStoreName). Without one, they stay in inf/users.xml as
// before (encoded or plain, by the settings), and a password already in the store stays there
// until a store answers again.
//
// In memory nothing changes: the `password` attributes and the settings' Password hold the
// plain texts from the start to the end, so login and the settings dialog work as ever.
// The store is written only at the save, and an attribute is emptied only after the store
// confirmed its entry.

#include <map>
#include <set>
#include <string>

#include <pugixml.hpp>

namespace qv {

class CXMLWraper;
class IPasswordStore;
class TMyRegistry;

class CPasswordVault {
public:
    static constexpr const char* kStoreAttribute = "passwordStore";
    static constexpr const char* kStoreName = "secret-service";
    static constexpr const char* kOfficeStoreAttribute = "pofpStore";
    static constexpr const char* kOrderSiteKey = "order-site";
    static std::string AccountKey(const std::string& login) { return "account/" + login; }
    static std::string OfficeKey(const std::string& login) { return "office/" + login; }

    // store may be null (no store: everything stays in the file).
    explicit CPasswordVault(IPasswordStore* store);

    bool Available() const { return available_; }

    // After the data module and the settings are loaded: passwords kept in the store are read
    // into memory; passwords found in the file are given to the store (their attributes are
    // emptied by the next BeforeSave, once the store took them).
    void AfterLoad(CXMLWraper& users, TMyRegistry& settings);
    // Before users.xml is written (after the settings were written into it): changed passwords
    // go to the store, entries of removed or renamed accounts are removed, and the attributes
    // of the passwords the store holds are emptied.
    void BeforeSave(CXMLWraper& users);

    // Where a password lives, as `qvtool settings` says it: "secret-service", "none",
    // "users.xml (encoded)" or "users.xml (plain text)".
    static std::string PlaceOfAccount(pugi::xml_node user, bool encoded);
    // An account's order-office password: as above, "users.xml (encoded)" when in the file.
    static std::string PlaceOfOffice(pugi::xml_node user);
    static std::string PlaceOfOrderSite(pugi::xml_node orvane);

private:
    // Stores secret under key unless the store already holds exactly it. True when it does.
    bool Put(const std::string& key, const std::string& secret);

    IPasswordStore* store_;
    bool available_ = false;
    std::map<std::string, std::string> held_;  // what the store holds (key -> secret), as known
    std::set<std::string> unreadable_;         // marked entries the store did not give (locked, gone)
};

}  // namespace qv
