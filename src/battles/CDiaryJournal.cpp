/*
 * Keeps an append-only journal of checksummed lines. Line escapes each field, joins the fields
 * with tabs and puts the CRC-32 of that payload in front. GoodPart walks the bytes of a file line
 * by line and stops at the first line that is cut off, has a bad head or checksum, or holds a bad
 * escape. Read returns the fields of that good prefix. Open truncates the file to the good prefix
 * and leaves the descriptor at its end, and Append, Sync and Clear return false until Open has
 * succeeded.
 */
#include "battles/CDiaryJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/CXMLWraper.h"

namespace qv {

namespace {

// Backslash is escaped as well, so a field that holds a backslash followed by t comes back as
// those two characters rather than a tab. No raw tab or line feed is left, so splitting into
// fields and lines stays unambiguous.
std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out.push_back(c);
    }
    return out;
}

// Splits only on raw tabs, which Escape never leaves inside a field. It starts with one empty
// field, so an empty payload gives one empty field and "a<tab>" gives "a" and "". A lone trailing
// backslash or an unknown escape rejects the whole line.
bool Unescape(const std::string& text, std::vector<std::string>& fields) {
    fields.assign(1, std::string());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\') {
            if (++i >= text.size()) return false;
            const char e = text[i];
            if (e == '\\') fields.back().push_back('\\');
            else if (e == 't') fields.back().push_back('\t');
            else if (e == 'n') fields.back().push_back('\n');
            else if (e == 'r') fields.back().push_back('\r');
            else return false;
        } else {
            fields.back().push_back(c);
        }
    }
    return true;
}

// The zlib CRC-32 is seeded with crc32(0, Z_NULL, 0), and the same function stamps lines on write
// and checks them on read.
unsigned long Crc(const std::string& payload) {
    return crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(payload.data()),
                 static_cast<uInt>(payload.size()));
}

// The length of the good part of the bytes and its lines' fields.
size_t GoodPart(const std::string& bytes, std::vector<std::vector<std::string>>* lines) {
    // pos moves past a line only after every check passes, so the result is the offset just after
    // the last good line feed.
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) break;  // cut off
        const std::string line = bytes.substr(pos, end - pos);
        // The head is exactly eight hex digits followed by a space at index 8.
        if (line.size() < 9 || line[8] != ' ') break;
        char* stop = nullptr;
        const std::string hex = line.substr(0, 8);
        const unsigned long crc = std::strtoul(hex.c_str(), &stop, 16);
        // strtoul must consume all eight characters, so a short or non-hex head ends the good
        // part.
        if (stop != hex.c_str() + 8) break;
        const std::string payload = line.substr(9);
        if (Crc(payload) != crc) break;
        std::vector<std::string> fields;
        if (!Unescape(payload, fields)) break;
        // lines may be null when only the length is wanted, as in Open.
        if (lines) lines->push_back(std::move(fields));
        pos = end + 1;
    }
    return pos;
}

}  // namespace

CDiaryJournal::~CDiaryJournal() { Close(); }

std::string CDiaryJournal::Line(const std::vector<std::string>& fields) {
    std::string payload;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) payload.push_back('\t');
        payload += Escape(fields[i]);
    }
    char head[16];
    // "%08lx " writes eight zero-padded lowercase digits and a space, nine bytes plus the
    // terminator, which fits in head.
    std::snprintf(head, sizeof head, "%08lx ", Crc(payload));
    return head + payload + "\n";
}

std::vector<std::vector<std::string>> CDiaryJournal::Read(const std::string& path) {
    std::vector<std::vector<std::string>> lines;
    std::string bytes;
    // A file that cannot be read gives no lines, the same as a missing one.
    if (ReadWholeFile(path, bytes)) GoodPart(bytes, &lines);
    return lines;
}

bool CDiaryJournal::Open(const std::string& path) {
    Close();
    path_ = path;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return false;
    struct stat st;
    // Only a regular file is accepted: a directory or device at path makes Open fail and leaves
    // the journal closed.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    std::string bytes;
    // The bytes are read through the path, not through fd_. An unreadable file counts as empty,
    // which gives size_ 0 with no truncation.
    if (!ReadWholeFile(path, bytes)) bytes.clear();
    size_ = GoodPart(bytes, nullptr);
    // Truncates only when there is a torn tail. For example, 120 good bytes followed by 30 bytes
    // of a cut-off line leave a 120-byte file.
    if (size_ != bytes.size() && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
        Close();
        return false;
    }
    if (::lseek(fd_, static_cast<off_t>(size_), SEEK_SET) < 0) {
        Close();
        return false;
    }
    return true;
}

bool CDiaryJournal::Append(const std::vector<std::string>& fields) {
    if (fd_ < 0) return false;
    const std::string line = Line(fields);
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        // An interrupted write is retried, and a partial write loops for the rest of the line.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Half a line would hide every later one: take it back.
            if (::ftruncate(fd_, static_cast<off_t>(size_)) == 0) (void)::lseek(fd_, static_cast<off_t>(size_), SEEK_SET);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // size_ grows only after the whole line is written, so it is always the offset that a failed
    // append truncates back to.
    size_ += line.size();
    // The line is with the system now, so it outlives a crash or a kill of the client. The disk
    // is waited for at most once a second: a burst of updates does not queue behind the disk,
    // and a power cut costs at most the last second's updates.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastSync_ < std::chrono::seconds(1)) return true;
    lastSync_ = now;
    // Can return false after the line was written and counted, when only the disk flush failed.
    return ::fdatasync(fd_) == 0;
}

bool CDiaryJournal::Sync() {
    if (fd_ < 0) return false;
    // Restarts the one-second window, so an Append within the next second does not flush again.
    lastSync_ = std::chrono::steady_clock::now();
    return ::fdatasync(fd_) == 0;
}

bool CDiaryJournal::Clear() {
    if (fd_ < 0) return false;
    // Both the truncate and the seek are needed so that the next Append writes from offset zero.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) < 0) return false;
    size_ = 0;
    return ::fdatasync(fd_) == 0;
}

void CDiaryJournal::Close() {
    if (fd_ >= 0) {
        (void)::fdatasync(fd_);
        ::close(fd_);
    }
    fd_ = -1;
    size_ = 0;
}

}  // namespace qv
