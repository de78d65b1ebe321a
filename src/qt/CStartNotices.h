#pragma once
// What the program must tell the player before its windows exist (the data folder is in use,
// it cannot be written, the browser engine cannot start). The text always goes to the error
// output; a player who started the program from the desktop's menu sees no terminal, so there
// it also opens in a box.

#include <QString>
#include <string>

namespace qv {

class CStartNotices {
public:
    // Started from the desktop: a screen to show a box on (not the offscreen or minimal
    // platform) and neither the standard input nor the error output is a terminal.
    static bool FromDesktop(bool stdinTerminal, bool stderrTerminal, const QString& platformName);
    // The same for this process (after the application object exists).
    static bool FromDesktop();

    // Writes "quovant: " + text to the error output and, when fromDesktop, shows it in an error
    // box titled like the program, through the core's box sink (waits for the player).
    static void Tell(const std::string& text, bool fromDesktop);
    static void Tell(const std::string& text) { Tell(text, FromDesktop()); }

    // The Russian texts (UTF-8).
    static std::string FolderInUse(const std::string& folder, long long pid);
    // Empty when the engine's helper process is where the engine looks for it
    // (QTWEBENGINEPROCESS_PATH, else Qt's library executables folder); else what is missing.
    static std::string EngineMissing();
    static std::string EngineMissingFor(const QString& helperPath);
};

}  // namespace qv
