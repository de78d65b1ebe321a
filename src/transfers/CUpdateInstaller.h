#pragma once
// Takes a downloaded program and its detached signature: only when the signature verifies
// under the update key is the file written (atomically) into <program folder>/updates/, made
// executable and started. Anything else writes and starts nothing.

#include <functional>
#include <string>
#include <string_view>

namespace qv {

enum class UpdateResult {
    Started,       // verified, written and started
    Stopped,       // the user stopped the download
    BrokenOff,     // fewer bytes arrived than announced, or the transfer failed
    Oversized,     // more than the size limit was announced or sent
    NoSignature,   // no signature of the right form next to the file
    BadSignature,  // a signature that does not verify: damaged or substituted file
    BadKey,        // the update key in the settings is not a key
    WriteFailed,   // the file could not be written
    StartFailed,   // written, but could not be started
};

class CUpdateInstaller {
public:
    // The name the program is saved under in the updates folder.
    static constexpr const char* kFileName = "ZerizavIDU";
    // Starts a program file without waiting for it; false when it cannot be started.
    using Starter = std::function<bool(const std::string& path)>;

    // programFolder with or without trailing '/'; keyHex: the update key (64 hex digits).
    CUpdateInstaller(std::string programFolder, std::string keyHex, Starter starter = StartDetached);

    // <program folder>/updates/ZerizavIDU
    std::string FilePath() const;
    // Verifies, writes, makes executable (0700) and starts.
    UpdateResult Install(std::string_view data, std::string_view signature);

    // posix_spawn of the file with no arguments, inheriting the environment.
    static bool StartDetached(const std::string& path);
    // The message shown for a result (UTF-8); empty for Started and Stopped.
    static std::string ResultText(UpdateResult result);

private:
    std::string folder_;
    std::string keyHex_;
    Starter starter_;
};

}  // namespace qv
