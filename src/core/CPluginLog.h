#pragma once
// The plug-ins' error log: the script errors the engine reports from plug-in code, newest
// last, kept for the session (the oldest lines go beyond the limit). Main thread only.

#include <cstddef>
#include <deque>
#include <string>

namespace qv {

class CPluginLog {
public:
    static constexpr std::size_t kMaxLines = 500;

    // The program's one log.
    static CPluginLog& Instance();

    // One line: "hh:mm:ss source:line: message" (UTF-8); without source, "hh:mm:ss message"
    // (a plug-in that failed while loading names itself in the message).
    void Add(const std::string& time, const std::string& source, int line, const std::string& message);
    const std::deque<std::string>& Lines() const { return lines_; }
    std::string Text() const;
    void Clear() { lines_.clear(); }

private:
    std::deque<std::string> lines_;
};

}  // namespace qv
