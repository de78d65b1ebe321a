#pragma once
// The journal beside the battle diary: one line per change since the diary was last written
// whole, so that a change costs one short append instead of a rewrite of years of records.
//
// A line is "<crc32 of the payload, 8 hex digits> <payload>\n"; the payload is tab-separated
// fields with tab, line feed and backslash escaped. Reading stops at the first line that is
// cut off or does not match its checksum (the torn tail of an append a crash interrupted);
// everything before it counts.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace qv {

class CDiaryJournal {
public:
    CDiaryJournal() = default;
    ~CDiaryJournal();
    CDiaryJournal(const CDiaryJournal&) = delete;
    CDiaryJournal& operator=(const CDiaryJournal&) = delete;

    // The lines' fields that the file holds, up to its first damaged line. A missing file has
    // none.
    static std::vector<std::vector<std::string>> Read(const std::string& path);

    // Opens the file for appending (created 0600 when missing). A torn tail is cut off first,
    // so that new lines follow the last good one.
    bool Open(const std::string& path);
    // Appends one line; false when it could not be written. The line survives a crash of the
    // client at once; the disk itself is waited for at most once a second (see Sync).
    bool Append(const std::vector<std::string>& fields);
    // Waits until every appended line is on the disk.
    bool Sync();
    // Empties the file (after the diary was written whole).
    bool Clear();
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    // Bytes in the file.
    size_t Size() const { return size_; }
    const std::string& Path() const { return path_; }

    // One line as written (with its checksum and line feed); the inverse of the reading.
    static std::string Line(const std::vector<std::string>& fields);

private:
    int fd_ = -1;
    std::chrono::steady_clock::time_point lastSync_{};
    size_t size_ = 0;
    std::string path_;
};

}  // namespace qv
