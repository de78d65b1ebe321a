#pragma once
// The chat log writer: one file per day in the chatlog folder, named YYYYMMDD.log by the date
// at UTC+3 (the game's time zone). A line is written only when it carries a time that is not
// earlier than the time of the file's last line, so reloading the chat does not log old lines
// twice.

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace qv {

class CChatLog {
public:
    // folder: the chatlog folder (created when missing on the first write).
    explicit CChatLog(std::string folder);

    // The current time as UTC seconds; tests set their own clock.
    std::function<std::time_t()> clock;
    // Called with the day's file name (no folder) before each write attempt: the viewer adds
    // it to its tree.
    std::function<void(const std::string&)> onDayFile;

    // Appends one chat line (Windows-1251 HTML). Returns true when the line was written.
    bool Append(std::string_view line);

    // The line's time: the trimmed text between "CLASS=DATE2>" and "</FONT>" (else
    // "CLASS=DATE>") of the upper-cased line without double quotes; "" when there is none.
    static std::string LineTime(std::string_view line);
    // "YYYYMMDD.log" for the date at UTC+3 of a UTC time.
    static std::string FileNameFor(std::time_t utc);
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

}  // namespace qv
