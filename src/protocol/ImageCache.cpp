/*
 * Keeps and serves cached images under one mutex shared with the library. A read checks the copies
 * in memory first, then falls back to a file at folder + key and keeps what it read. A write goes
 * to a temporary file that is then linked into place. Store, Load and Contains depend only on a
 * folder being set, not on the enabled flag, and every public call refuses keys that
 * IsSafeCacheKey rejects before it touches disk.
 */
#include "protocol/ImageCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace qv::wire {
namespace {

// One shared empty image is returned on every failure, so callers get a non-null pointer without
// an allocation.
std::shared_ptr<const std::string> EmptyImage() {
    static const auto empty = std::make_shared<const std::string>();
    return empty;
}

// Loops over partial writes and retries on EINTR. A write of zero bytes, or any other error, gives
// false.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

// With "/home/u/c" the loop makes "/home", "/home/u" and "/home/u/c" in turn, skipping the empty
// text before the leading slash. A level that already exists is passed over, and the first other
// failure stops the walk.
void ImageCache::CreateFolderLocked(const std::string& folder) {
    // Each missing level is made private to the user: the cache shows which pages were seen.
    // Failures only mean nothing gets cached.
    std::string path;
    size_t from = 0;
    while (from <= folder.size()) {
        size_t slash = folder.find('/', from);
        if (slash == std::string::npos) slash = folder.size();
        path = folder.substr(0, slash);
        from = slash + 1;
        if (path.empty()) continue;  // the root
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

// Enabling without a folder is refused and leaves the cache off.
void ImageCache::SetEnabled(bool flag) {
    std::lock_guard lock(lock_);
    if (folder_.empty()) {
        enabled_ = false;
        return;
    }
    enabled_ = flag;
    if (enabled_) CreateFolderLocked(folder_);
}

void ImageCache::SetFolder(const std::string& folder) {
    std::lock_guard lock(lock_);
    if (folder.empty()) {
        folder_.clear();
        enabled_ = false;
        return;
    }
    // Setting the same folder again returns without creating anything.
    if (folder == folder_) return;
    folder_ = folder;
    if (enabled_) CreateFolderLocked(folder_);
}

bool ImageCache::IsInUse() {
    std::lock_guard lock(lock_);
    return !folder_.empty() && enabled_;
}

std::string ImageCache::Folder() {
    std::lock_guard lock(lock_);
    return folder_;
}

bool ImageCache::Contains(const std::string& key) {
    if (!IsSafeCacheKey(key)) return false;
    std::lock_guard lock(lock_);
    return ContainsLocked(key);
}

// The caller holds lock_. Any entry at the path, file or folder, counts as present.
bool ImageCache::ContainsLocked(const std::string& key) {
    if (copies_.count(key)) return true;
    if (folder_.empty()) return false;
    struct stat st;
    return ::stat(FilePathOf(key).c_str(), &st) == 0;
}

std::shared_ptr<const std::string> ImageCache::Load(const std::string& key) {
    if (!IsSafeCacheKey(key)) return EmptyImage();
    std::lock_guard lock(lock_);
    return LoadLocked(key);
}

std::shared_ptr<const std::string> ImageCache::Lookup(const std::string& key) {
    if (!IsSafeCacheKey(key)) return nullptr;
    std::lock_guard lock(lock_);
    if (auto it = copies_.find(key); it != copies_.end()) return it->second;
    if (!ContainsLocked(key)) return nullptr;
    return LoadLocked(key);
}

// The caller holds lock_. A failed open or read returns the empty image and stores nothing, so a
// later call tries the disk again. A file that was read, even an empty one, stays in copies_ from
// then on.
std::shared_ptr<const std::string> ImageCache::LoadLocked(const std::string& key) {
    if (auto it = copies_.find(key); it != copies_.end()) return it->second;
    if (folder_.empty()) return EmptyImage();
    const int fd = ::open(FilePathOf(key).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return EmptyImage();
    std::string bytes;
    char piece[8192];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return EmptyImage();
        }
        if (n == 0) break;
        bytes.append(piece, static_cast<size_t>(n));
    }
    ::close(fd);
    auto image = std::make_shared<const std::string>(std::move(bytes));
    copies_[key] = image;
    return image;
}

// Anything shorter than five bytes is never storable.
bool ImageCache::HasStorableSignature(std::string_view bytes) {
    if (bytes.size() < 5) return false;
    return bytes.substr(0, 5) == "GIF89" || bytes.substr(0, 4) == "\xFF\xD8\xFF\xE0" ||
           bytes.substr(0, 4) == "\x89PNG";
}

void ImageCache::Store(const std::string& key, std::string_view bytes) {
    if (!IsSafeCacheKey(key)) return;
    std::lock_guard lock(lock_);
    if (folder_.empty()) return;
    const std::string path = FilePathOf(key);
    struct stat st;
    // An existing entry is kept, and the bytes are not checked at all.
    if (::stat(path.c_str(), &st) == 0) return;
    if (!HasStorableSignature(bytes)) return;
    const size_t slash = path.rfind('/');
    // The parent levels of the key's path, such as the host folder, are made first.
    if (slash != std::string::npos && slash > 0) CreateFolderLocked(path.substr(0, slash));
    // Written to a temporary name and linked into place, so a reader never meets half an image
    // and an existing file is never replaced.
    std::string temp = path + ".partXXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    // mkstemp replaces the trailing Xs with a unique suffix and opens the file. The name vector
    // gives it storage that is writable and terminated.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return;
    const bool written = WriteAll(fd, bytes);
    ::close(fd);
    // link fails when the path already exists, so a file placed by another writer in the meantime
    // stays. The temporary name is removed whether or not the link worked.
    if (written) (void)::link(name.data(), path.c_str());
    ::unlink(name.data());
}

// The key comes from parsing the address. The copy in memory is dropped even when no folder is
// set.
void ImageCache::Remove(const std::string& address, const GameHosts& hosts) {
    const AddressInfo info = ParseAddress(address, hosts);
    if (!info.isGameHost || !info.isImage) return;
    const std::string key = CacheKeyOf(info);
    std::lock_guard lock(lock_);
    copies_.erase(key);
    if (folder_.empty() || !IsSafeCacheKey(key)) return;
    ::unlink(FilePathOf(key).c_str());
}

}  // namespace qv::wire
