/*
 * Checks and installs a downloaded update. CheckManifest verifies a signed description against the
 * configured key, the expected file name and the running version. Install repeats that check and
 * matches the data to the description. It then writes the data as updates/ + kFileName under the
 * program folder with owner-only permissions and starts it through the starter, by default a
 * detached posix_spawn. ResultText turns each UpdateResult into the message shown to the player.
 */
#include "transfers/CUpdateInstaller.h"

#include "core/CXMLWraper.h"
#include "transfers/CUpdateVerifier.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace qv {

CUpdateInstaller::CUpdateInstaller(std::string programFolder, std::string keyHex, Starter starter)
    : folder_(std::move(programFolder)), keyHex_(std::move(keyHex)), starter_(std::move(starter)) {
    // Normalized to end in a slash so paths can be appended; an empty folder stays empty, which
    // puts updates in the working directory.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    // An empty starter falls back to spawning the file; callers may pass another.
    if (!starter_) starter_ = StartDetached;
}

std::string CUpdateInstaller::FilePath() const { return folder_ + "updates/" + kFileName; }

std::optional<UpdateResult> CUpdateInstaller::CheckManifest(std::string_view fileName, std::string_view manifest,
                                                         CUpdateManifest* described) const {
    // The checks run in order (key, parse, signature, name, version), and the first failure is the
    // result, so a bad key is reported even for a sound description.
    const auto key = CUpdateVerifier::ParseKey(keyHex_);
    if (!key) return UpdateResult::BadKey;
    const auto parsed = CUpdateManifest::Parse(manifest);
    if (!parsed) return UpdateResult::NoSignature;
    if (!CUpdateManifest::Verify(manifest, *key)) return UpdateResult::BadSignature;
    // A genuine description of another file, or of an older version, is no offer for this one.
    if (parsed->name != fileName) return UpdateResult::FileMismatch;
    const auto order = CUpdateManifest::CompareVersions(parsed->version, runningVersion_);
    // Versions that cannot be compared count as older; an equal version is accepted.
    if (!order || *order < 0) return UpdateResult::OlderVersion;
    // described is filled only when every check has passed.
    if (described) *described = *parsed;
    return std::nullopt;
}

UpdateResult CUpdateInstaller::Install(std::string_view fileName, std::string_view data, std::string_view manifest) {
    CUpdateManifest described;
    // Checked again here, so Install refuses a description even when the caller skipped
    // CheckManifest.
    if (const auto refused = CheckManifest(fileName, manifest, &described)) return *refused;
    if (!described.Describes(data)) return UpdateResult::FileMismatch;

    const std::string updates = folder_ + "updates";
    // An existing folder is accepted as it is; any other mkdir failure stops before anything is
    // written.
    if (::mkdir(updates.c_str(), 0700) != 0 && errno != EEXIST) return UpdateResult::WriteFailed;
    const std::string path = FilePath();
    // An earlier update of the same name goes first, so a link left in its place is not followed.
    ::unlink(path.c_str());
    if (!WriteFileAtomically(path, data)) return UpdateResult::WriteFailed;
    // Owner-only permissions that include execute, so the spawned file can run.
    if (::chmod(path.c_str(), 0700) != 0) return UpdateResult::WriteFailed;
    return starter_(path) ? UpdateResult::Started : UpdateResult::StartFailed;
}

bool CUpdateInstaller::StartDetached(const std::string& path) {
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    // The child gets the path as its only argument and this process's environment; it is not
    // waited for, and its pid is dropped.
    return ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) == 0;
}

std::string CUpdateInstaller::ResultText(UpdateResult result) {
    switch (result) {
        // Success and a player's stop need no message.
        case UpdateResult::Started:
        case UpdateResult::Stopped:
            return {};
        case UpdateResult::BrokenOff:
            // Several texts hold two lines separated by CR LF, the first naming the failure and
            // the second what was done with the file.
            return "Произошла ошибка при загрузке данных.";
        case UpdateResult::Oversized:
            return "Произошла ошибка при загрузке данных.\r\nФайл больше допустимого размера, загрузка прервана.";
        case UpdateResult::NoSignature:
            return "Обновление не подписано: подпись не найдена.\r\nФайл не сохранён и не запущен.";
        case UpdateResult::BadSignature:
            return "Подпись обновления неверна: файл повреждён или подменён.\r\nФайл не сохранён и не запущен.";
        case UpdateResult::OlderVersion:
            return "Предложенная версия старше установленной: обновление отклонено.\r\nФайл не сохранён и не запущен.";
        case UpdateResult::FileMismatch:
            return "Файл обновления не совпадает с подписанным описанием: файл повреждён или подменён.\r\n"
                   "Файл не сохранён и не запущен.";
        case UpdateResult::BadKey:
            return "Ключ проверки обновлений в настройках (update/key) неверен.\r\nФайл не сохранён и не запущен.";
        case UpdateResult::WriteFailed:
            return "Cannot open temp file";
        case UpdateResult::StartFailed:
            return "Не удалось запустить загруженный файл.";
    }
    return {};
}

}  // namespace qv
