#pragma once
// The disk cache of the game's images. A key is an image's host and path
// ("/img.arenagame.com/i/items/a.gif", query cut off); its file is the cache folder + key, one
// folder per host. Files of the older layout (folder + path alone) are never read: nothing
// says which host they came from. Images read from disk once are kept in memory for
// the life of the library. Every operation holds the library lock while it runs.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "protocol/AddressInfo.h"

namespace qv::wire {

class ImageCache {
public:
    explicit ImageCache(std::mutex& libraryLock) : lock_(libraryLock) {}

    // Without a folder the cache stays off; switching on creates the folder and its parents.
    void SetEnabled(bool flag);
    // Empty switches the cache off; a new folder is created when the cache is on.
    void SetFolder(const std::string& folder);
    bool IsInUse();

    // A copy in memory, or a file or folder at the key's path.
    bool Contains(const std::string& key);
    // The image's bytes (from memory, else from disk, then kept in memory); empty on failure.
    std::shared_ptr<const std::string> Load(const std::string& key);
    // Contains and Load in one step: the image, or null when the key is not cached.
    std::shared_ptr<const std::string> Lookup(const std::string& key);
    // Writes a new file for the key unless one exists or the bytes are not GIF89, JPEG/JFIF or
    // PNG. The file appears whole or not at all.
    void Store(const std::string& key, std::string_view bytes);
    // Only for the address of an image on a game host: drops the copy and deletes the file.
    void Remove(const std::string& address, const GameHosts& hosts);

    // The folder, for the tool and tests.
    std::string Folder();

    static bool HasStorableSignature(std::string_view bytes);

private:
    std::string FilePathOf(const std::string& key) const { return folder_ + key; }
    void CreateFolderLocked(const std::string& folder);
    bool ContainsLocked(const std::string& key);
    std::shared_ptr<const std::string> LoadLocked(const std::string& key);

    std::mutex& lock_;
    std::string folder_;
    bool enabled_ = false;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> copies_;
};

}  // namespace qv::wire
