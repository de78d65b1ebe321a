#include "mainwindow/CProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWindow>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

#include "battles/CBattleDiary.h"
#include "browser/CBrowserProfile.h"
#include "browser/CInterception.h"
#include "core/AppFolders.h"
#include "core/Log.h"
#include "core/MessageBoxes.h"
#include "core/Startup.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "qt/CKeychainPasswordStore.h"
#include "qt/CMessageBoxes.h"
#include "qt/CQtMainThreadPoster.h"
#include "qt/CStartNotices.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/CSelfCastGuard.h"
#include "mainwindow/TMSplash.h"
#include "mainwindow/TMainFrm.h"
#include "windows/CWindowPlacer.h"
#include "mainwindow/TShellForm.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"

namespace qv {

namespace {

int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const int saved = errno;
    const char c = 1;
    if (g_signalPipe[1] >= 0) (void)!write(g_signalPipe[1], &c, 1);
    errno = saved;
}

// Boxes at an exit nobody waits for (a signal, the end of the session) or after the start said
// that nothing is saved: the text goes to the error output, never into a box waiting for a click.
void PrintBox(const MessageBoxText& box) {
    std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    std::fflush(stderr);
}

}  // namespace

CProgram::CProgram(std::vector<std::string> args) : args_(std::move(args)) {}

CProgram::~CProgram() { Shutdown(); }

TMSplash* CProgram::Splash() const { return splash_.data(); }

TMyRegistry* CProgram::Settings() const { return core_ ? &core_->Settings() : nullptr; }

TQV* CProgram::Data() const { return core_ ? &core_->Data() : nullptr; }

bool CProgram::Start() {
    // What each start-up step costs (QT_LOGGING_RULES="qv.frame.debug=true"): where a slow
    // start goes, on a player's machine as in the benchmark.
    QElapsedTimer clock;
    clock.start();
    std::string steps;
    auto step = [&](const char* name) {
        if (!LogEnabled(LogCategory::Frame, LogLevel::Debug)) return;
        steps += std::string(steps.empty() ? "" : ", ") + name + " " + std::to_string(clock.restart()) + " ms";
    };
    try {
        SetMessageBoxSink(&CMessageBoxes::ShowQueued);
        // Steps 4 to 8: settings, command line, language texts, data module, settings load.
        CoreSession::Options options;
        options.args = args_;
        // Passwords in the desktop's Secret Service; QUOVANT_SECRET_SERVICE=0 keeps them in the
        // data file (test runs on a desktop, so they leave nothing in the user's keyring).
        if (qEnvironmentVariable("QUOVANT_SECRET_SERVICE") != QLatin1String("0")) {
            passwords_ = std::make_unique<CKeychainPasswordStore>(DefaultProgramFolder());
            options.passwordStore = passwords_.get();
        }
        core_ = std::make_unique<CoreSession>(options);
        step("data files and settings");

        // Steps 9 and 10: the splash.
        auto* splash = new TMSplash();
        splash_ = splash;
        splash->move(kSplashLeft, kSplashTop);
        splash->show();
        splash->SetText(QString::fromUtf8(kSplashLoading));
        splash->SetText(QString::fromUtf8(kSplashInitialization));
        step("splash");

        // Step 11: interception, before any page exists.
        proxyPort_ = CInterception::Start(core_->Settings(), core_->Data());
        CSelfCastGuard::Install();
        step("proxy");
        CBrowserProfile::Open(core_->Settings());
        step("browser profile");
        CInterception::ShareCookies();
        step("cookies");

        // Step 12.
        QApplication::setApplicationDisplayName(QString());
        QApplication::setApplicationName(QStringLiteral("Quovant III"));

        // Step 13: the windows in their order; the first is the main window.
        for (const char* name : kWindowCreationOrder) {
            QWidget* w = nullptr;
            if (windows_.empty()) {
                objects_ = std::make_unique<CProgramObjects>(core_->Settings(), core_->Data());
                main_ = new TMainFrm(core_->Settings(), core_->Data(), *objects_);
                // The message loop runs until the main window closes, whatever else is open.
                main_->OnClosed = [] { QCoreApplication::exit(0); };
                w = main_;
                windowContext_.reset(new WindowContext{core_->Settings(), core_->Data(), objects_->Session(), main_->Frame()});
                objects_->Fill(*windowContext_);
                RegisterAllWindows(qv::Windows(), *windowContext_);
                // Secondary windows open inside the screen's work area, tool windows close on Esc.
                QApplication::instance()->installEventFilter(new CWindowPlacer(main_, main_));
                step("main window");
            } else if (qv::Windows().Has(name)) {
                w = qv::Windows().Window(name);
            }
            if (!w) {
                w = new TShellForm(QString::fromLatin1(name), nullptr);
                shells_.push_back(w);
            }
            windows_.push_back(w);
        }
        step("the other windows");
        main_->show();
        KeepSplashOnTop();
        // From the desktop's menu nobody reads the error output: a box the player must close.
        if (!core_->DataWritable()) {
            if (CStartNotices::FromDesktop())
                CStartNotices::Tell(core_->ReadOnlyNotice(), true);
            else
                main_->Frame().ShowNotice(core_->ReadOnlyNotice());
        }

        // Step 14.
        if (TMSplash* s = Splash()) s->SetText(QString::fromUtf8(kSplashComplete));
        step("shown");
        if (!steps.empty()) Log(LogCategory::Frame, LogLevel::Debug, "start-up: " + steps);
        return true;
    } catch (const std::exception& e) {
        ShowError(e.what());
    } catch (...) {
        LogSwallowed(LogCategory::Frame, "starting");
        ShowError("");
    }
    return false;
}

void CProgram::KeepSplashOnTop() {
    // A Wayland compositor stacks a new window over the older ones and lets no client ask to
    // stay on top; a window that belongs to the main window stays over it. The splash is shown
    // again as such.
    TMSplash* s = Splash();
    if (!s || !main_ || !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    s->hide();
    s->winId();
    if (QWindow* w = s->windowHandle()) w->setTransientParent(main_->windowHandle());
    s->show();
}

int CProgram::Run() {
    WatchSignals();
    if (Start()) {
        try {
            QApplication::exec();
        } catch (const std::exception& e) {
            ShowError(e.what());
        } catch (...) {
            LogSwallowed(LogCategory::Frame, "the message loop");
            ShowError("");
        }
    }
    Shutdown();
    return exitCode_;
}

void CProgram::Shutdown() {
    if (down_) return;
    down_ = true;
    if (signalExit_ || (core_ && !core_->DataWritable())) SetMessageBoxSink(&PrintBox);
    try {
        // Windows write their lists back before the data files are saved.
        qv::Windows().RunShutdownSteps();
    } catch (...) {
        LogSwallowed(LogCategory::Frame, "the windows' shutdown steps");
    }
    try {
        // The battle diary is written whole once, with its journal folded in.
        CBattleDiary* diary = objects_ ? objects_->Diary() : nullptr;
        if (diary && core_ && core_->DataWritable() && !diary->Save()) {
            ShowError("Не удалось сохранить " + diary->Holder().fileName);
            if (signalExit_) exitCode_ = 1;
        }
    } catch (...) {
        LogSwallowed(LogCategory::Frame, "saving the battle diary");
    }
    try {
        // The data module saves settings, common.xml and users.xml; the settings go.
        if (core_ && !core_->Shutdown() && signalExit_) exitCode_ = 1;
    } catch (...) {
        LogSwallowed(LogCategory::Frame, "saving the data files");
        if (signalExit_) exitCode_ = 1;
    }
    try {
        // Pages go before the profile they belong to.
        for (auto it = shells_.rbegin(); it != shells_.rend(); ++it) delete *it;
        shells_.clear();
        qv::Windows().Clear();
        delete main_;
        windows_.clear();
        main_ = nullptr;
        windowContext_.reset();
        objects_.reset();
        if (TMSplash* s = Splash()) delete s;
        CBrowserProfile::Shutdown();
    } catch (...) {
        LogSwallowed(LogCategory::Frame, "closing the windows");
    }
    try {
        CSelfCastGuard::Uninstall();
        CInterception::Stop();
    } catch (...) {
        LogSwallowed(LogCategory::Frame, "stopping the interception");
    }
    core_.reset();
    passwords_.reset();
    SetMessageBoxSink({});
}

void CProgram::CloseMainWindow() {
    if (main_) main_->Frame().RequestExit();
}

void CProgram::CloseBySignal() {
    signalExit_ = true;
    // A box shown now would hold the exit until someone clicks it.
    SetMessageBoxSink(&PrintBox);
    CloseMainWindow();
}

void CProgram::WatchSignals() {
    if (g_signalPipe[0] < 0) {
        if (pipe(g_signalPipe) != 0) return;
        for (int fd : g_signalPipe) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char buf[16];
        while (read(g_signalPipe[0], buf, sizeof buf) > 0) {
        }
        CloseBySignal();
    });
    struct sigaction sa {};
    sa.sa_handler = &OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // The end of the desktop session closes the window the same way.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { CloseBySignal(); });
}

}  // namespace qv
