#pragma once
// The desktop's Secret Service (GNOME Keyring, KWallet) as the core's password store, through
// QtKeychain. Calls wait for the answer in a local event loop, at most a few seconds; a store
// that does not answer in that time counts as gone for the rest of the run. Entries are made
// per data folder (the folder is part of the entry's service name), so two data folders keep
// apart.

#include <QString>

#include "core/IPasswordStore.h"

namespace qv {

class CKeychainPasswordStore : public IPasswordStore {
public:
    explicit CKeychainPasswordStore(const std::string& dataFolder, int timeoutMs = 5000);

    bool Available() override;
    Result Read(const std::string& key, std::string& secret) override;
    Result Write(const std::string& key, const std::string& secret) override;
    Result Remove(const std::string& key) override;

    const QString& Service() const { return service_; }

private:
    QString service_;
    int timeoutMs_;
    int available_ = -1;  // -1 not asked yet
};

}  // namespace qv
