#pragma once
// A store for secrets outside the data files (the desktop's Secret Service). The core asks it
// through this interface, so the core stays free of the toolkit that talks to the desktop; the
// program gives it one, the command-line tool and plain tests give none.

#include <string>

namespace qv {

class IPasswordStore {
public:
    enum class Result {
        Ok,
        NotFound,     // the store answers but holds no entry under the key
        Unavailable,  // no store answers (a bare session) or it stopped answering
        Failed,       // the store answered with an error (refused, locked, ...)
    };

    virtual ~IPasswordStore() = default;
    // Whether a store answers; asked once and remembered, and false from the first call that
    // found it gone.
    virtual bool Available() = 0;
    // Entries are UTF-8 texts under UTF-8 keys of this program.
    virtual Result Read(const std::string& key, std::string& secret) = 0;
    virtual Result Write(const std::string& key, const std::string& secret) = 0;
    virtual Result Remove(const std::string& key) = 0;
};

}  // namespace qv
