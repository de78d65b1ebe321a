/*
 * Picks the window-system plug-in before the toolkit starts. Choose decides from the environment
 * variables and a supplied usability check alone, so a test can drive it. FromProcess reads the
 * real variables, and Installed looks for the plug-in's library in the plug-in folders. Apply
 * combines them, also checking that a Wayland compositor socket exists. It then either rewrites
 * QT_QPA_PLATFORM or prints why no window can open.
 */
#include "qt/CPlatformChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QList>
#include <cstdio>

namespace qv {

namespace {

constexpr const char* kWaylandPackage = "qt6-wayland";

// Only Wayland plug-ins get the package hint; any other name is quoted as given.
QString MissingText(const QByteArray& plugin) {
    if (plugin.startsWith("wayland"))
        return QStringLiteral("the Wayland window-system plug-in is not installed (Debian package %1) or finds no "
                              "compositor at WAYLAND_DISPLAY")
            .arg(QLatin1String(kWaylandPackage));
    return QStringLiteral("the window-system plug-in \"%1\" is not installed").arg(QString::fromLatin1(plugin));
}

}  // namespace

CPlatformChoice::Choice CPlatformChoice::Choose(const Environment& env,
                                                const std::function<bool(const QByteArray&)>& installed) {
    Choice choice;
    if (!env.qpaPlatform.isEmpty()) {
        // The user's list, less the plug-ins that are not there (the toolkit tries them in order).
        QList<QByteArray> kept;
        QByteArray firstMissing;
        // An entry may carry options after a colon, e.g. "xcb:opt" is checked as "xcb" but kept
        // whole; empty entries from ";;" are skipped.
        for (const QByteArray& entry : env.qpaPlatform.split(';')) {
            const QByteArray name = entry.left(entry.indexOf(':') < 0 ? entry.size() : entry.indexOf(':')).trimmed();
            if (name.isEmpty()) continue;
            if (installed(name)) kept << entry;
            else if (firstMissing.isEmpty()) firstMissing = name;
        }
        // With nothing usable, the error names the first missing plug-in, or the whole variable
        // when every entry was empty, e.g. ";".
        if (kept.isEmpty()) {
            choice.error = MissingText(firstMissing.isEmpty() ? env.qpaPlatform : firstMissing);
            return choice;
        }
        // The variable is rewritten only when something was dropped: "wayland;xcb" without wayland
        // becomes "xcb", while a fully usable list leaves platform empty so the user's value
        // stands.
        if (!firstMissing.isEmpty()) choice.platform = kept.join(';');
        return choice;
    }
    // A Wayland session is recognised by the socket variable or by the session type alone.
    const bool wayland = !env.waylandDisplay.isEmpty() || env.sessionType == "wayland";
    const bool x11 = !env.display.isEmpty();
    if (wayland && !installed("wayland")) {
        if (x11 && installed("xcb")) {
            choice.platform = "xcb";
            return choice;
        }
        choice.error = MissingText("wayland") + QStringLiteral(", and there is no X display to use instead");
        return choice;
    }
    // Neither a Wayland session nor DISPLAY means there is nothing to show on; every other case
    // leaves platform empty, and the toolkit's own choice stands.
    if (!wayland && !x11)
        choice.error = QStringLiteral("no display (neither WAYLAND_DISPLAY nor DISPLAY is set; QT_QPA_PLATFORM=offscreen "
                                      "runs the program off screen)");
    return choice;
}

CPlatformChoice::Environment CPlatformChoice::FromProcess() {
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"), qgetenv("XDG_SESSION_TYPE")};
}

bool CPlatformChoice::Installed(const QByteArray& plugin) {
    // Plug-ins may also come from QT_PLUGIN_PATH; the toolkit's own folder is where Debian puts them.
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    for (const QString& extra : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << extra;
    // Plug-in files are named libq<name>*.so, and Wayland ones are matched by "wayland-":
    // "wayland" finds e.g. libqwayland-egl.so, while "xcb" looks for libqxcb*.so.
    const QString file = QStringLiteral("libq%1*.so").arg(QString::fromLatin1(plugin == "wayland" ? "wayland-" : plugin));
    for (const QString& folder : folders)
        if (!QDir(folder + QStringLiteral("/platforms")).entryList({file}, QDir::Files).isEmpty()) return true;
    return false;
}

bool CPlatformChoice::Apply(const char* programName) {
    // A Wayland plug-in without a compositor to reach ends the process just the same.
    const auto usable = [](const QByteArray& plugin) {
        if (!Installed(plugin)) return false;
        if (!plugin.startsWith("wayland")) return true;
        // The socket defaults to wayland-0, and a relative name is looked for under
        // XDG_RUNTIME_DIR.
        QString socket = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
        if (!socket.startsWith(QLatin1Char('/'))) socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + socket;
        return QFileInfo::exists(socket);
    };
    const Choice choice = Choose(FromProcess(), usable);
    if (!choice.error.isEmpty()) {
        std::fprintf(stderr, "%s: cannot open a window: %s.\n", programName, choice.error.toUtf8().constData());
        return false;
    }
    // Set while no application object exists yet, which is when the toolkit reads it.
    if (!choice.platform.isEmpty()) qputenv("QT_QPA_PLATFORM", choice.platform);
    return true;
}

}  // namespace qv
