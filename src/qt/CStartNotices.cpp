/*
 * Builds the start-up notices and decides how to deliver them. FromDesktop judges from the
 * terminals and the Qt platform whether a box can and should be shown. Tell always writes the text
 * to the error output, and adds a blocking error box only in that case. The text builders return
 * UTF-8 Russian messages; EngineMissing returns an empty string when the web engine's helper is
 * found.
 */
#include "qt/CStartNotices.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <cstdio>
#include <unistd.h>

#include "core/MessageBoxes.h"
#include "qt/CMessageBoxes.h"

namespace qv {

bool CStartNotices::FromDesktop(bool stdinTerminal, bool stderrTerminal, const QString& platformName) {
    // A terminal on either stream means the player can read the error output, so no box is needed.
    if (stdinTerminal || stderrTerminal) return false;
    // An empty name means no application object exists yet; the offscreen and minimal platforms
    // have no screen to show a box on.
    return !platformName.isEmpty() && platformName != QLatin1String("offscreen") &&
           platformName != QLatin1String("minimal");
}

bool CStartNotices::FromDesktop() {
    return FromDesktop(::isatty(STDIN_FILENO) == 1, ::isatty(STDERR_FILENO) == 1,
                       QGuiApplication::instance() ? QGuiApplication::platformName() : QString());
}

void CStartNotices::Tell(const std::string& text, bool fromDesktop) {
    // Flushed at once so the text is out before the box blocks the process.
    std::fprintf(stderr, "quovant: %s\n", text.c_str());
    std::fflush(stderr);
    if (!fromDesktop) return;
    // Installs the Qt box as the core's sink only when none is set, so a sink chosen earlier is
    // kept.
    SetMessageBoxQuestionSinkIfNone(&CMessageBoxes::Show);
    AskBox(NoticeBoxText(kApplicationTitle, text, MessageBoxText::Icon::Error));
}

std::string CStartNotices::FolderInUse(const std::string& folder, long long pid) {
    return "Папка данных " + folder + " занята другой копией программы (процесс " + std::to_string(pid) +
           "), которая не отвечает. Закройте её и запустите программу снова.";
}

std::string CStartNotices::EngineMissingFor(const QString& helperPath) {
    const QFileInfo helper(helperPath);
    // An empty result means the helper exists as an executable file; a folder or a file without
    // execute permission yields the message.
    if (helper.isFile() && helper.isExecutable()) return {};
    return "Встроенный браузер не может запуститься: нет его вспомогательной программы " +
           helperPath.toStdString() + ". Установите пакет libqt6webenginecore6-bin.";
}

std::string CStartNotices::EngineMissing() {
    QString helper = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (helper.isEmpty())
        helper = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
    return EngineMissingFor(helper);
}

}  // namespace qv
