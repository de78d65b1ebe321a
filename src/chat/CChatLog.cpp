/*
 * Writes chat lines into one log file per day and skips lines older than the file's last one.
 * Append takes the line's time from its HTML (LineTime), picks the day's file by the clock
 * (FileNameFor), reports that name, and then compares the time with that of the file's last line
 * (LastLine).
 */
#include "chat/CChatLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "core/Cp1251.h"
#include "core/text/TextSearch.h"

namespace qv {

namespace {

// "12:34" counts as 12.34; the file and the new line are compared this way.
bool TimeValue(std::string time, double& value) {
    // Only ':' becomes '.', so "09:05" parses as 9.05; leading blanks are skipped, and text with
    // no leading number fails.
    std::replace(time.begin(), time.end(), ':', '.');
    const char* b = time.data();
    const char* e = b + time.size();
    while (b < e && (*b == ' ' || *b == '\t')) ++b;
    auto [p, ec] = std::from_chars(b, e, value);
    return ec == std::errc() && p != b;
}

// The last non-empty line of the file's last 4048 bytes.
std::string LastLine(int fd) {
    struct stat st{};
    if (fstat(fd, &st) != 0 || st.st_size <= 0) return {};
    off_t size = st.st_size;
    off_t start = size > 4048 ? size - 4048 : 0;
    std::vector<char> buf(static_cast<std::size_t>(size - start));
    ssize_t got = pread(fd, buf.data(), buf.size(), start);
    if (got <= 0) return {};
    // Trailing CR and LF are dropped first, so a file that ends with a newline still gives its
    // last text line.
    std::string_view tail(buf.data(), static_cast<std::size_t>(got));
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.remove_suffix(1);
    std::size_t nl = tail.rfind('\n');
    return std::string(nl == std::string_view::npos ? tail : tail.substr(nl + 1));
}

}  // namespace

// Trailing slashes are stripped, but a lone "/" is kept, so the path join in Append adds exactly
// one.
CChatLog::CChatLog(std::string folder) : folder_(std::move(folder)) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    clock = [] { return std::time(nullptr); };
}

std::string CChatLog::LineTime(std::string_view line) {
    std::string up = Cp1251::Upper(line);
    up.erase(std::remove(up.begin(), up.end(), '"'), up.end());
    std::string t = TextSearch::Trim(TextSearch::TextBetween(up, "CLASS=DATE2>", "</FONT>"));
    if (t.empty()) t = TextSearch::Trim(TextSearch::TextBetween(up, "CLASS=DATE>", "</FONT>"));
    return t;
}

std::string CChatLog::FileNameFor(std::time_t utc) {
    // Adding three hours before gmtime_r gives the UTC+3 date: 21:30 UTC falls on the next day's
    // file.
    std::time_t shifted = utc + 3 * 3600;
    std::tm tm{};
    gmtime_r(&shifted, &tm);
    char name[32];
    std::snprintf(name, sizeof name, "%04d%02d%02d.log", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday);
    return name;
}

bool CChatLog::Append(std::string_view line) {
    const std::string time = LineTime(line);
    // A line with no time is not logged, nor one whose time has six or more characters, such as
    // "12:34:56"; "12:34" passes.
    if (time.empty() || time.size() >= 6) return false;

    const std::string name = FileNameFor(clock ? clock() : std::time(nullptr));
    if (onDayFile) onDayFile(name);

    ::mkdir(folder_.c_str(), 0700);
    const std::string path = folder_ + "/" + name;
    // Chat logs hold private messages: readable by the owner only.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;

    double newTime = 0, lastTime = 0;
    const std::string lastLineTime = LineTime(LastLine(fd));
    // Equal times are written, so several lines within one minute are all logged. Only an earlier
    // time is refused, e.g. 12.35 after 12.40.
    if (!lastLineTime.empty() && TimeValue(time, newTime) && TimeValue(lastLineTime, lastTime) &&
        lastTime > newTime) {
        ::close(fd);
        return false;
    }

    std::string out(line);
    // Each chat line must stay one file line, because LastLine reads the file back by lines.
    std::replace(out.begin(), out.end(), '\n', ' ');
    out += '\n';
    const char* p = out.data();
    std::size_t left = out.size();
    bool ok = true;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped until
    // everything is written or an error occurs.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    return ok;
}

}  // namespace qv
