#pragma once
// Takes a downloaded program and its signed description (CUpdateManifest): only when the
// description verifies under the update key, names the file, offers a version not older than
// the running one and matches the file's size and hash is the file written (atomically) into
// <program folder>/updates/, made executable and started. Anything else writes and starts
// nothing.

#include "transfers/CUpdateManifest.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

enum class UpdateResult {
    Started,       // verified, written and started
    Stopped,       // the user stopped the download
    BrokenOff,     // fewer bytes arrived than announced, or the transfer failed
    Oversized,     // more than the size limit was announced or sent
    NoSignature,   // no signed description of the right form next to the file
    BadSignature,  // a description whose signature does not verify
    OlderVersion,  // a signed description of a version older than the running one
    FileMismatch,  // the file's name, size or hash is not the one described: damaged or substituted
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

    // The version the offered one is compared with (the running program's unless set).
    void SetRunningVersion(std::string version) { runningVersion_ = std::move(version); }

    // <program folder>/updates/ZerizavIDU
    std::string FilePath() const;
    // The description's own check, before the file is fetched: nothing when it verifies, names
    // fileName and offers a version not older than the running one (then *described, when
    // given, receives it); the refusal otherwise.
    std::optional<UpdateResult> CheckManifest(std::string_view fileName, std::string_view manifest,
                                              CUpdateManifest* described = nullptr) const;
    // CheckManifest, then the file against the description; writes, makes executable (0700)
    // and starts.
    UpdateResult Install(std::string_view fileName, std::string_view data, std::string_view manifest);

    // posix_spawn of the file with no arguments, inheriting the environment.
    static bool StartDetached(const std::string& path);
    // The message shown for a result (UTF-8); empty for Started and Stopped.
    static std::string ResultText(UpdateResult result);

private:
    std::string folder_;
    std::string keyHex_;
    Starter starter_;
    std::string runningVersion_ = QV_VERSION_TEXT;
};

}  // namespace qv
