#pragma once
// Where the program's log lines go. The core writes through this interface, so it stays free of
// the toolkit: the windowed program installs one that hands every line to Qt's logging (one log
// for the core and the windows); tests install their own; without one, warnings and errors go
// to the error output.

#include <string_view>

namespace qv {

// The areas a line belongs to; each is one logging category of the windowed program.
enum class LogCategory { Proxy, Pages, Chat, Browser, Frame, Data };

enum class LogLevel { Debug, Info, Warning, Error };

class ILogSink {
public:
    virtual ~ILogSink() = default;
    // Whether a line of this category and level would be kept; nothing is formatted otherwise.
    virtual bool Enabled(LogCategory category, LogLevel level) const = 0;
    // One line (UTF-8, no trailing newline). Called from any thread.
    virtual void Write(LogCategory category, LogLevel level, std::string_view message) = 0;
};

}  // namespace qv
