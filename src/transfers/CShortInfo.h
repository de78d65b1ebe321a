#pragma once
// The download of a character's short info text: Url = "http://" + a random city host +
// "/inf.pl?login=" + the escaped login + "&short=1".

#include "transfers/CIFileThread.h"

#include <string>

namespace qv {

class CShortInfo : public CIFileThread {
public:
    static CShortInfo* New(MainThreadPoster& poster) { return new CShortInfo(poster); }

    // Builds Url (login is Windows-1251 game text). The city host comes from the data
    // module's city list (the capital city without one).
    void SetLogin(const std::string& login);
    const std::string& Login() const { return login_; }
    static std::string ShortInfoUrl(const std::string& cityHost, const std::string& login);

    // Two further texts the owner may use; they stay empty here.
    std::string Text1;
    std::string Text2;

protected:
    explicit CShortInfo(MainThreadPoster& poster) : CIFileThread(poster) {}

private:
    std::string login_;
};

}  // namespace qv
