#pragma once
// The program's log: a line has a category, a level and a text. Lines never carry passwords,
// cookies or other secrets, nor page or request bodies: say what failed and where, not what
// the player typed or the site sent.

#include <concepts>
#include <string>
#include <string_view>

#include "core/ILogSink.h"

namespace qv {

// "qv.proxy", "qv.pages", "qv.chat", "qv.browser", "qv.frame", "qv.data".
const char* LogCategoryName(LogCategory category);
// "debug", "info", "warning", "error".
const char* LogLevelName(LogLevel level);

// Installs the sink every line goes to (it must outlive its installation and be safe to call
// from any thread); null restores the default, which writes warnings and errors to the error
// output. Returns the sink installed before (null for the default).
ILogSink* SetLogSink(ILogSink* sink);

bool LogEnabled(LogCategory category, LogLevel level);
void Log(LogCategory category, LogLevel level, std::string_view message);

// Builds the text only when the line is kept: makeText() returns something a std::string can be
// made from.
template <class MakeText>
    requires std::invocable<MakeText&>
void Log(LogCategory category, LogLevel level, MakeText&& makeText) {
    if (LogEnabled(category, level)) Log(category, level, std::string_view(std::string(makeText())));
}

inline void LogWarning(LogCategory category, std::string_view message) {
    Log(category, LogLevel::Warning, message);
}
inline void LogError(LogCategory category, std::string_view message) {
    Log(category, LogLevel::Error, message);
}

// Inside a catch block: what the exception being handled says (what() of a std::exception),
// else "unknown exception"; outside one, "no exception".
std::string CurrentExceptionText();

// Inside a catch block: a warning "<where>: <CurrentExceptionText()>", for a failure that is
// swallowed so that the rest of the program goes on.
void LogSwallowed(LogCategory category, std::string_view where);

}  // namespace qv
