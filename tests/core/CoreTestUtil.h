/*
 * Gives each test its own temporary folder and whole-file helpers for reading, writing, checking
 * and listing files by path. The TempDir folder and everything in it are removed when the object
 * goes out of scope. Paths are built with dir / "name". The helpers do not report failure:
 * ReadFile returns what the stream yields, FileMode returns 0 for a missing file, and ListDir
 * returns an empty list for a missing folder.
 */
#pragma once
// Small helpers for the core tests: a temporary folder and whole-file reads and writes.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qv::test {

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, which is why the string's own buffer is
        // passed. If it fails, path_ stays empty and the destructor removes nothing.
        std::string t = std::filesystem::temp_directory_path().string() + "/qvcore-XXXXXX";
        char* p = ::mkdtemp(t.data());
        path_ = p ? std::string(p) + "/" : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // With a trailing '/'.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + rel; }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream os;
    os << f.rdbuf();
    return os.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    // Parent folders are created first, so a nested name such as "inf/users.xml" can be written
    // into an empty folder.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

inline bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

inline unsigned FileMode(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return 0;
    // Only the permission, setuid, setgid and sticky bits are kept, so tests can compare against
    // values such as 0600.
    return st.st_mode & 07777;
}

inline std::vector<std::string> ListDir(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(path, ec))
        names.push_back(e.path().filename().string());
    return names;
}

// The repository's resource folder.
inline std::string RepoResources() {
#ifdef QV_RESOURCES_DIR
    return std::string(QV_RESOURCES_DIR) + "/";
#else
    return "resources/";
#endif
}

}  // namespace qv::test
