#pragma once
// The data folder's lock ("quovant.lock"), taken by programs without windows (qvtool) that load
// and save the data files: while a client runs on the folder, they must not write under it, and
// a client started while they work must wait. The file is the one the client's instance lock
// keeps, in the same form ("pid\nprogram\nhost\n"), so each side sees the other's lock; a lock
// whose process is gone (or is another program now) is stale and taken over.

#include <string>

namespace qv {

class CDataFolderLock {
public:
    enum class Result {
        Owner,  // this process holds the folder
        Busy,   // a live process holds it (HolderPid, HolderName)
        Failed, // no lock file could be made (a read-only or missing folder)
    };

    explicit CDataFolderLock(std::string folder);
    ~CDataFolderLock();
    CDataFolderLock(const CDataFolderLock&) = delete;
    CDataFolderLock& operator=(const CDataFolderLock&) = delete;

    Result Acquire();
    void Release();
    bool Held() const { return held_; }

    const std::string& FileName() const { return fileName_; }
    long long HolderPid() const { return holderPid_; }
    const std::string& HolderName() const { return holderName_; }

    // What a lock file in this form says and whether its holder is gone.
    struct Holder {
        long long pid = 0;
        std::string program;
        std::string host;
        std::string hostId;
        std::string bootId;
    };
    static bool ParseHolder(const std::string& text, Holder& holder);
    static bool IsStale(const Holder& holder);

private:
    bool TryCreate();
    bool RemoveIfStale();

    std::string fileName_;
    bool held_ = false;
    long long holderPid_ = 0;
    std::string holderName_;
};

}  // namespace qv
