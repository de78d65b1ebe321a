#pragma once
// Which window-system plug-in the toolkit is to load, decided before the application object
// exists: the toolkit ends the process (SIGABRT) when the one it picks is not installed. A
// Wayland session without the Wayland plug-in falls back to X11 when an X display is there;
// with no way to show a window the program ends with a sentence that says what to install.

#include <QByteArray>
#include <QString>
#include <functional>

namespace qv {

class CPlatformChoice {
public:
    struct Environment {
        QByteArray qpaPlatform;     // QT_QPA_PLATFORM
        QByteArray waylandDisplay;  // WAYLAND_DISPLAY
        QByteArray display;         // DISPLAY
        QByteArray sessionType;     // XDG_SESSION_TYPE
    };
    struct Choice {
        QByteArray platform;  // for QT_QPA_PLATFORM; empty: the toolkit's own choice stands
        QString error;        // non-empty: no plug-in can show a window
    };

    static Choice Choose(const Environment& env, const std::function<bool(const QByteArray& plugin)>& installed);
    static Environment FromProcess();
    // Whether the toolkit's plug-in of that name is installed.
    static bool Installed(const QByteArray& plugin);
    // Applies the choice to this process (QT_QPA_PLATFORM); false with a text on stderr when
    // nothing can show a window.
    static bool Apply(const char* programName);
};

}  // namespace qv
