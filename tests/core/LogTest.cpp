/*
 * Checks the logging front end: named categories and levels, a replaceable global sink that
 * chooses per category and level what it keeps, message text built lazily, and a default sink that
 * writes warnings and errors to standard error. RecordingSink installs itself through SetLogSink
 * in its constructor and puts the replaced sink back in its destructor, so nested sinks stack and
 * each test leaves the global sink as it found it. Log and its helpers ask the installed sink's
 * Enabled first and call Write only for lines it keeps.
 */
#include "core/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv {
namespace {

// Keeps the lines at or above a level per category, and installs itself while it lives.
class RecordingSink final : public ILogSink {
public:
    // One recorded call to Write, holding its category, its level and a copy of the text.
    struct Line {
        LogCategory category;
        LogLevel level;
        std::string text;
    };
    // SetLogSink returns the sink it replaces; keeping that pointer lets the destructor restore
    // it.
    explicit RecordingSink(std::map<LogCategory, LogLevel> thresholds) : thresholds_(std::move(thresholds)) {
        previous_ = SetLogSink(this);
    }
    ~RecordingSink() override { SetLogSink(previous_); }
    // A category missing from the map keeps nothing; otherwise a level passes at or above its
    // threshold, so the comparison relies on LogLevel being ordered from Debug up to Error.
    bool Enabled(LogCategory c, LogLevel l) const override {
        auto it = thresholds_.find(c);
        return it != thresholds_.end() && l >= it->second;
    }
    // The view is copied, because the text behind it may not outlive the call.
    void Write(LogCategory c, LogLevel l, std::string_view m) override { lines.push_back({c, l, std::string(m)}); }

    // Left public so each case can read the recorded lines and clear them.
    std::vector<Line> lines;

private:
    std::map<LogCategory, LogLevel> thresholds_;
    ILogSink* previous_ = nullptr;
};

TEST(Log, CategoryAndLevelNames) {
    const std::pair<LogCategory, const char*> categories[] = {
        {LogCategory::Proxy, "qv.proxy"}, {LogCategory::Pages, "qv.pages"},     {LogCategory::Chat, "qv.chat"},
        {LogCategory::Browser, "qv.browser"}, {LogCategory::Frame, "qv.frame"}, {LogCategory::Data, "qv.data"},
    };
    for (const auto& [c, name] : categories) EXPECT_STREQ(LogCategoryName(c), name);
    EXPECT_STREQ(LogLevelName(LogLevel::Debug), "debug");
    EXPECT_STREQ(LogLevelName(LogLevel::Error), "error");
}

TEST(Log, TheSinkGetsOnlyWhatItsCategoryAndLevelKeep) {
    // Proxy keeps everything from Debug up, Data keeps everything from Warning up, and every other
    // category keeps nothing.
    RecordingSink sink({{LogCategory::Proxy, LogLevel::Debug}, {LogCategory::Data, LogLevel::Warning}});
    struct Case {
        LogCategory category;
        LogLevel level;
        bool kept;
    } const cases[] = {
        {LogCategory::Proxy, LogLevel::Debug, true},   {LogCategory::Proxy, LogLevel::Error, true},
        {LogCategory::Data, LogLevel::Info, false},    {LogCategory::Data, LogLevel::Warning, true},
        {LogCategory::Chat, LogLevel::Error, false},  // a category the sink keeps nothing of
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the size check counts only the line from this case.
        sink.lines.clear();
        EXPECT_EQ(LogEnabled(c.category, c.level), c.kept);
        Log(c.category, c.level, "строка");
        ASSERT_EQ(sink.lines.size(), c.kept ? 1u : 0u) << LogCategoryName(c.category) << ' ' << LogLevelName(c.level);
        if (c.kept) {
            EXPECT_EQ(sink.lines[0].category, c.category);
            EXPECT_EQ(sink.lines[0].level, c.level);
            EXPECT_EQ(sink.lines[0].text, "строка");
        }
    }
    // The shortcut functions fix the level: LogWarning writes at Warning and LogError at Error.
    LogWarning(LogCategory::Data, "w");
    LogError(LogCategory::Proxy, "e");
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[0].level, LogLevel::Warning);
    EXPECT_EQ(sink.lines[1].level, LogLevel::Error);
}

TEST(Log, ATextIsBuiltOnlyForALineThatIsKept) {
    RecordingSink sink({{LogCategory::Pages, LogLevel::Warning}});
    int built = 0;
    // The lambda counts its calls, so built shows how often a text was actually produced.
    auto make = [&built] {
        ++built;
        return std::string("page ") + std::to_string(built);
    };
    // Debug is below the Pages threshold, and Chat is not kept at all, so neither call runs make.
    Log(LogCategory::Pages, LogLevel::Debug, make);
    Log(LogCategory::Chat, LogLevel::Error, make);
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(sink.lines.empty());
    Log(LogCategory::Pages, LogLevel::Warning, make);
    EXPECT_EQ(built, 1);
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0].text, "page 1");
}

TEST(Log, InstallingAndRemovingSinksRestoresTheOneBefore) {
    RecordingSink outer({{LogCategory::Frame, LogLevel::Debug}});
    {
        // inner replaces outer while it lives; at the closing brace its destructor puts outer
        // back.
        RecordingSink inner({{LogCategory::Frame, LogLevel::Debug}});
        LogWarning(LogCategory::Frame, "inner");
        EXPECT_EQ(inner.lines.size(), 1u);
    }
    // This line reaching outer rather than inner shows that the restore happened.
    LogWarning(LogCategory::Frame, "outer");
    ASSERT_EQ(outer.lines.size(), 1u);
    EXPECT_EQ(outer.lines[0].text, "outer");
}

TEST(Log, TheDefaultWritesWarningsAndErrorsToTheErrorOutput) {
    // nullptr brings back the built-in behaviour checked below, and the returned sink is put back
    // at the end.
    ILogSink* installed = SetLogSink(nullptr);
    EXPECT_FALSE(LogEnabled(LogCategory::Data, LogLevel::Info));
    EXPECT_TRUE(LogEnabled(LogCategory::Data, LogLevel::Warning));
    // These gtest internal helpers capture what is written to stderr between the two calls.
    testing::internal::CaptureStderr();
    Log(LogCategory::Data, LogLevel::Debug, "hidden");
    LogWarning(LogCategory::Data, "inf/users.xml is not readable");
    const std::string out = testing::internal::GetCapturedStderr();
    SetLogSink(installed);
    // The default line is the category name, the level name and the text, ending in a newline; the
    // Debug line is not written.
    EXPECT_EQ(out, "qv.data: warning: inf/users.xml is not readable\n");
}

TEST(Log, SwallowedExceptionsSayWhatTheyWere) {
    RecordingSink sink({{LogCategory::Frame, LogLevel::Warning}});
    // Outside any catch block there is no current exception to describe.
    EXPECT_EQ(CurrentExceptionText(), "no exception");
    try {
        throw std::runtime_error("disk full");
    } catch (...) {
        EXPECT_EQ(CurrentExceptionText(), "disk full");
        // LogSwallowed writes at Warning level the context given, then ": ", then the current
        // exception's message.
        LogSwallowed(LogCategory::Frame, "saving the diary");
    }
    try {
        throw 42;
    } catch (...) {
        // A thrown int carries no message, so it is reported as "unknown exception".
        LogSwallowed(LogCategory::Frame, "closing windows");
    }
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[0].text, "saving the diary: disk full");
    EXPECT_EQ(sink.lines[0].level, LogLevel::Warning);
    EXPECT_EQ(sink.lines[1].text, "closing windows: unknown exception");
}

}  // namespace
}  // namespace qv
