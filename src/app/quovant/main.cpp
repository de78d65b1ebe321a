// The windowed program: the URL schemes are registered before the application object exists,
// then the start sequence, the message loop and the shutdown run in CProgram.
// --help and --version answer before anything of the windows starts; --demo starts the bundled
// demo game site first and points the client at it.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPalette>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CDemoSite.h"
#include "browser/CBrowserProfile.h"
#include "core/AppFolders.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"
#include "qt/CInstanceLock.h"
#include "qt/CLogFile.h"
#include "qt/CPlatformChoice.h"
#include "qt/CQtLogSink.h"
#include "qt/CQtTranslations.h"
#include "qt/CStartNotices.h"

namespace {

// The desktop entry's name without ".desktop" and the icon's name; Wayland compositors match
// windows to the entry by it.
constexpr const char* kDesktopId = "example.quovant.Quovant";

void PrintHelp() {
    std::printf(
        "usage: quovant [--demo] [Developer=1]\n"
        "       quovant --help | --version\n"
        "\n"
        "  --demo        start the bundled demo game site and play against it\n"
        "                (any name and password log in)\n"
        "  Developer=1   offer the script console in the main window\n"
        "  --help        show this text\n"
        "  --version     show the version\n"
        "\n"
        "data folder:     %s\n"
        "image cache:     %s\n"
        "log file:        %s\n"
        "resource folder: %s\n",
        qv::DefaultProgramFolder().c_str(), qv::UserFoldersFor({}).imageCache.c_str(),
        qv::UserFoldersFor({}).logFile.c_str(), qv::ResourceFolder().c_str());
}

bool Has(const std::vector<std::string>& args, const char* flag) {
    return std::find(args.begin() + 1, args.end(), flag) != args.end();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (args.empty()) args.emplace_back("quovant");
    if (Has(args, "--help") || Has(args, "-h")) {
        PrintHelp();
        return 0;
    }
    if (Has(args, "--version")) {
        std::printf("quovant %s\n", QV_VERSION_TEXT);
        return 0;
    }
    // The switch is ours, not the program's command line (the developer rule counts arguments).
    qv::CDemoSite demo;
    if (Has(args, "--demo")) {
        args.erase(std::remove(args.begin() + 1, args.end(), std::string("--demo")), args.end());
        if (!demo.Start()) {
            std::fprintf(stderr, "quovant: %s\n", demo.Error().c_str());
            return 1;
        }
        std::printf("Demo game site on http://127.0.0.1:%d/ (any name and password log in)\n",
                    demo.Port());
        std::fflush(stdout);
    }

    // A missing window-system plug-in would end the process in the toolkit with SIGABRT.
    if (!qv::CPlatformChoice::Apply("quovant")) {
        demo.Stop();
        return 1;
    }
    qv::CBrowserProfile::RegisterSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    // The installed icon, for windows that set none of their own (none when not installed).
    app.setWindowIcon(QIcon::fromTheme(QString::fromLatin1(kDesktopId)));
    // Qt's own buttons and dialogs speak Russian, like the rest of the program.
    qv::CQtTranslations::Install(&app);
    // The client's own pages follow a dark desktop through prefers-color-scheme; the engine reads
    // its switches when the first page is made, after this.
    if (app.palette().color(QPalette::Window).lightness() < 128) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--force-dark-mode")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --force-dark-mode");
    }
    // One client per data folder: a second start brings the running client's window up.
    const QString home = QString::fromStdString(qv::DefaultProgramFolder());
    qv::CInstanceLock instance(home);
    switch (instance.Acquire()) {
    case qv::CInstanceLock::Result::HandedOver:
        std::printf("Quovant is already running on %s; its window was brought to the front.\n",
                    home.toUtf8().constData());
        demo.Stop();
        return 0;
    case qv::CInstanceLock::Result::Busy:
        qv::CStartNotices::Tell(qv::CStartNotices::FolderInUse(home.toStdString(), instance.HolderPid()));
        demo.Stop();
        return 1;
    case qv::CInstanceLock::Result::Owner:
    case qv::CInstanceLock::Result::Unlocked:
        break;
    }
    // Under the lock: what an older version kept in the data folder moves to the cache and
    // state folders once.
    const qv::UserFolders folders = qv::UserFoldersFor(home.toStdString());
    const std::vector<std::string> notMoved = qv::MoveToUserFolders(folders);
    // One log for the core, the protocol library and the windows; its warnings (and whatever
    // QT_LOGGING_RULES opens) also go to quovant.log in the state folder, for a player to send.
    const QString logName = QString::fromStdString(folders.logFile);
    qv::MakePrivateFolder(QFileInfo(logName).absolutePath().toStdString());
    qv::CLogFile logFile(logName);
    qv::CQtLogSink::Install();
    for (const std::string& line : notMoved) qWarning("quovant: %s", line.c_str());
    const std::string engineMissing = qv::CStartNotices::EngineMissing();
    if (!engineMissing.empty()) {
        qv::CStartNotices::Tell(engineMissing);
        qv::CQtLogSink::Remove();
        demo.Stop();
        return 1;
    }
    int code = 0;
    {
        qv::CProgram program(args);
        instance.OnActivate = [&program](const QString& token) {
            if (qv::TMainFrm* main = program.MainWindow()) main->BringForward(token);
        };
        code = program.Run();
        instance.OnActivate = nullptr;
    }
    qv::CQtLogSink::Remove();
    demo.Stop();
    return code;
}
