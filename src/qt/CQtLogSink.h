#pragma once
// The core's log through Qt's logging: each core category is its Qt category (qt/LogCategories.h),
// so the core's lines, the protocol library's and the windows' land in one log, filtered by
// QT_LOGGING_RULES and written by Qt's message handler (CLogFile adds the log file).

#include "core/ILogSink.h"

namespace qv {

class CQtLogSink final : public ILogSink {
public:
    bool Enabled(LogCategory category, LogLevel level) const override;
    void Write(LogCategory category, LogLevel level, std::string_view message) override;

    // Makes the process-wide instance the core's sink and routes the protocol library's lines
    // to qv.proxy. Remove() puts the core's default back and unhooks the library.
    static void Install();
    static void Remove();
};

}  // namespace qv
