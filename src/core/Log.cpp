/*
 * Routes log lines to a sink held in an atomic pointer. When none is installed, a built-in sink
 * prints warnings and errors to stderr. Every call resolves the current sink afresh, so SetLogSink
 * takes effect on the next line from any thread.
 */
#include "core/Log.h"

#include <atomic>
#include <cstdio>
#include <exception>

namespace qv {

namespace {

// Warnings and errors to the error output; the rest is dropped.
class StderrSink final : public ILogSink {
public:
    // Relies on the enum order: only Warning and Error compare at or above Warning.
    bool Enabled(LogCategory, LogLevel level) const override { return level >= LogLevel::Warning; }
    void Write(LogCategory category, LogLevel level, std::string_view message) override {
        // Uses %.* with an explicit length because a string_view need not end in a null byte.
        std::fprintf(stderr, "%s: %s: %.*s\n", LogCategoryName(category), LogLevelName(level),
                     static_cast<int>(message.size()), message.data());
    }
};

StderrSink& DefaultSink() {
    static StderrSink sink;
    return sink;
}

// The acquire load pairs with the acq_rel exchange, so a sink built before SetLogSink is seen
// fully built by any thread that loads it.
std::atomic<ILogSink*> g_sink{nullptr};

ILogSink& Current() {
    ILogSink* s = g_sink.load(std::memory_order_acquire);
    return s ? *s : DefaultSink();
}

}  // namespace

const char* LogCategoryName(LogCategory category) {
    switch (category) {
    case LogCategory::Proxy: return "qv.proxy";
    case LogCategory::Pages: return "qv.pages";
    case LogCategory::Chat: return "qv.chat";
    case LogCategory::Browser: return "qv.browser";
    case LogCategory::Frame: return "qv.frame";
    case LogCategory::Data: return "qv.data";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "qv";
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

ILogSink* SetLogSink(ILogSink* sink) { return g_sink.exchange(sink, std::memory_order_acq_rel); }

bool LogEnabled(LogCategory category, LogLevel level) { return Current().Enabled(category, level); }

void Log(LogCategory category, LogLevel level, std::string_view message) {
    ILogSink& sink = Current();
    if (sink.Enabled(category, level)) sink.Write(category, level, message);
}

std::string CurrentExceptionText() {
    const std::exception_ptr e = std::current_exception();
    if (!e) return "no exception";
    try {
        // Rethrowing is how the exception's type is inspected. Anything not derived from
        // std::exception falls through to "unknown exception".
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
    }
    return "unknown exception";
}

void LogSwallowed(LogCategory category, std::string_view where) {
    // Checks first, so the text is not built when warnings are dropped.
    if (!LogEnabled(category, LogLevel::Warning)) return;
    std::string text(where);
    text += ": ";
    text += CurrentExceptionText();
    Log(category, LogLevel::Warning, std::string_view(text));
}

}  // namespace qv
