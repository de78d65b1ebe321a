/*
 * Keeps one bounded log of plug-in errors for the session. Each entry is formatted as a single
 * line, and the oldest lines are dropped once there are more than kMaxLines.
 */
#include "core/CPluginLog.h"

namespace qv {

CPluginLog& CPluginLog::Instance() {
    static CPluginLog log;
    return log;
}

void CPluginLog::Add(const std::string& time, const std::string& source, int line, const std::string& message) {
    std::string text = time + " ";
    if (!source.empty()) {
        text += source;
        // A line number of 0 or less is left out, giving "source: message".
        if (line > 0) text += ":" + std::to_string(line);
        text += ": ";
    }
    text += message;
    lines_.push_back(std::move(text));
    while (lines_.size() > kMaxLines) lines_.pop_front();
}

std::string CPluginLog::Text() const {
    std::string out;
    for (const std::string& l : lines_) out += l + "\n";
    return out;
}

}  // namespace qv
