// The window-system plug-in chosen before the application starts: a session whose plug-in is
// missing falls back where it can and otherwise ends with a sentence, never in the toolkit's
// abort.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "qt/CPlatformChoice.h"

namespace qv {
namespace {

struct Case {
    const char* name;
    CPlatformChoice::Environment env;
    std::set<std::string> installed;
    const char* platform;  // expected QT_QPA_PLATFORM ("" = left to the toolkit)
    const char* error;     // a part of the expected error ("" = none)
};

const Case kCases[] = {
    {"wayland with its plug-in", {"", "wayland-0", "", "wayland"}, {"wayland", "xcb"}, "", ""},
    {"wayland without it, X display there", {"", "wayland-0", ":0", "wayland"}, {"xcb"}, "xcb", ""},
    {"wayland without it, no X", {"", "wayland-0", "", "wayland"}, {"xcb"}, "", "qt6-wayland"},
    {"session says wayland, socket unset", {"", "", "", "wayland"}, {"xcb"}, "", "qt6-wayland"},
    {"plain X11", {"", "", ":1", "x11"}, {"xcb"}, "", ""},
    {"no display at all", {"", "", "", ""}, {"xcb", "wayland"}, "", "no display"},
    {"user's list, first missing", {"wayland;xcb", "wayland-0", ":0", ""}, {"xcb"}, "xcb", ""},
    {"user's choice installed", {"offscreen", "", "", ""}, {"offscreen"}, "", ""},
    {"user's choice missing", {"wayland", "wayland-0", "", ""}, {"xcb"}, "", "qt6-wayland"},
    {"user's choice with options", {"wayland-egl:foo=1;xcb", "", ":0", ""}, {"xcb"}, "xcb", ""},
};

TEST(PlatformChoice, FallsBackOrSaysWhy) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto choice = CPlatformChoice::Choose(
            c.env, [&](const QByteArray& plugin) { return c.installed.count(plugin.toStdString()) > 0; });
        EXPECT_EQ(choice.platform.toStdString(), c.platform);
        if (*c.error)
            EXPECT_NE(choice.error.toStdString().find(c.error), std::string::npos) << choice.error.toStdString();
        else
            EXPECT_TRUE(choice.error.isEmpty()) << choice.error.toStdString();
    }
}

// The plug-ins this machine has (the toolkit's own offscreen one always ships with it).
TEST(PlatformChoice, FindsInstalledPlugins) {
    EXPECT_TRUE(CPlatformChoice::Installed("offscreen"));
    EXPECT_FALSE(CPlatformChoice::Installed("no-such-window-system"));
}

}  // namespace
}  // namespace qv
