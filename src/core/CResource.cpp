/*
 * Locates and reads files below one resource folder. Every lookup goes through FilePath, which
 * first refuses names that could leave the folder (SafeRelative). It then walks the name one
 * component at a time (Resolve, FindEntry), matching each exactly or else without regard to case.
 * The typed readers add a sub-folder prefix and then check or convert the bytes. One process-wide
 * instance is created lazily and is replaced in place under a single mutex.
 */
#include "core/CResource.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <mutex>

#include "core/AppFolders.h"
#include "core/CXMLWraper.h"
#include "core/Cp1251.h"
#include "core/Utf8.h"

namespace qv {
namespace {

bool IsRegularFile(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
bool IsDirectory(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A relative name is safe when it has no "..", no backslash, no NUL, no leading '/'.
bool SafeRelative(std::string_view rel) {
    if (rel.empty() || rel.front() == '/') return false;
    if (rel.find('\\') != std::string_view::npos) return false;
    if (rel.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The loop runs once more after the last part, so a trailing or doubled '/' yields an empty
    // part and is refused.
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string_view::npos) end = rel.size();
        std::string_view part = rel.substr(start, end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        start = end + 1;
    }
    return true;
}

// Finds one path component in a folder: exact, else without regard to ASCII letter case.
std::optional<std::string> FindEntry(const std::string& folder, std::string_view name) {
    const std::string exact = folder + std::string(name);
    struct stat st;
    // Any kind of entry matches the exact name; only the last component is later required to be a
    // regular file.
    if (::stat(exact.c_str(), &st) == 0) return exact;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return std::nullopt;
    // On a match by case alone, the first directory entry read wins. "." and ".." never reach this
    // point, since SafeRelative refuses them.
    const std::string want = Cp1251::Lower(name);
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d)) {
        if (Cp1251::Lower(e->d_name) == want) {
            found = folder + e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

std::optional<std::string> Resolve(const std::string& folder, std::string_view rel) {
    if (!SafeRelative(rel)) return std::nullopt;
    std::string current = folder;
    size_t start = 0;
    while (true) {
        size_t end = rel.find('/', start);
        const bool last = end == std::string_view::npos;
        if (last) end = rel.size();
        // For example, "pages/img/tower.jpg" looks up pages, then img inside it, then tower.jpg;
        // any missing part ends the walk.
        auto found = FindEntry(current, rel.substr(start, end - start));
        if (!found) return std::nullopt;
        if (last) {
            if (!IsRegularFile(*found)) return std::nullopt;
            return found;
        }
        // Intermediate parts are not checked to be folders; a file in that position makes the next
        // lookup fail.
        current = *found + "/";
        start = end + 1;
    }
}

}  // namespace

CResource::CResource(std::string folder) : folder_(WithTrailingSlash(std::move(folder))) {
    open_ = !folder_.empty() && IsDirectory(folder_);
}

std::optional<std::string> CResource::FilePath(std::string_view relative) const {
    // open_ is decided once, in the constructor, so a folder created later is not seen.
    if (!open_) return std::nullopt;
    return Resolve(folder_, relative);
}

std::optional<std::string> CResource::BitmapPath(int number) const {
    return FilePath("bitmaps/" + std::to_string(number) + ".bmp");
}

std::string CResource::Bitmap(int number) const {
    auto p = BitmapPath(number);
    std::string bytes;
    if (!p || !ReadWholeFile(*p, bytes))
        throw ResourceError("Bitmap " + std::to_string(number) + " not found");
    return bytes;
}

std::optional<std::string> CResource::Png(std::string_view name) const {
    auto p = FilePath("pictures/" + std::string(name));
    if (!p) return std::nullopt;
    std::string bytes;
    // The first eight bytes must be the PNG signature; shorter files are refused before the
    // compare.
    if (!ReadWholeFile(*p, bytes) || bytes.size() < 8 ||
        bytes.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0)
        return std::nullopt;
    return bytes;
}

std::string CResource::Html(std::string_view name) const {
    auto p = FilePath("html/" + std::string(name));
    std::string bytes;
    if (!p || !ReadWholeFile(*p, bytes)) return {};
    // Fragments are kept as UTF-8 in the source tree; they end up inside Windows-1251 pages.
    // A file that is not well-formed UTF-8 is taken to be Windows-1251 already.
    bool ascii = true;
    // Pure ASCII is the same in both encodings, so it is returned unconverted.
    for (unsigned char c : bytes)
        if (c >= 0x80) { ascii = false; break; }
    if (!ascii && IsValidUtf8(bytes)) return Cp1251::FromUtf8(bytes);
    return bytes;
}

std::optional<std::string> CResource::PagePath(std::string_view page) const {
    return FilePath("pages/" + std::string(page));
}

std::string PageLibraryUrl(std::string_view page, std::string_view argument, int browserVersion) {
    std::string url = std::string(kPageLibraryPrefix) + std::string(page);
    if (!argument.empty()) {
        // For example, page "chat.htm" with argument "x" gets "?x" appended at version 7 and "#x"
        // at version 6.
        url += browserVersion >= 7 ? "?" : "#";
        url += argument;
    }
    return url;
}

namespace {
std::mutex& ResMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<CResource>& ResSlot() {
    static std::unique_ptr<CResource> r;
    return r;
}
}  // namespace

CResource& Resources() {
    std::lock_guard<std::mutex> lock(ResMutex());
    auto& slot = ResSlot();
    // Created on first use from ResourceFolder(); later calls return the same object.
    if (!slot) slot = std::make_unique<CResource>(ResourceFolder());
    return *slot;
}

void SetResourceFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(ResMutex());
    auto& slot = ResSlot();
    if (slot) *slot = CResource(folder);  // keeps references valid
    else slot = std::make_unique<CResource>(folder);
}

}  // namespace qv
