#pragma once
// The program's start and shutdown around the application object: the core session, the
// splash, interception, the 24 windows in their order, the message loop, and at the end the
// saving of the data files and the stop of the protocol library. SIGTERM, SIGINT and the end
// of the desktop session close the main window the normal way.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QWidget;

#include "mainwindow/TMSplash.h"

namespace qv {

class CoreSession;
class CProgramObjects;
class IPasswordStore;
class TMyRegistry;
class TQV;
struct WindowContext;
class TMainFrm;

class CProgram : public QObject {
    Q_OBJECT
public:
    explicit CProgram(std::vector<std::string> args);
    ~CProgram() override;

    // Start steps 4 to 14. Returns false when a step failed (the failure was shown); the
    // shutdown must run anyway.
    bool Start();
    // Shutdown: the data module saves, the settings go, windows and the engine profile are
    // freed, the protocol library stops. Runs once.
    void Shutdown();
    // Start, message loop, shutdown; the process's exit code: 0, or 1 when an exit caused by a
    // signal or the end of the session could not save the data files.
    int Run();
    // Whether the exit under way was asked for by a signal or the end of the desktop session.
    bool ExitBySignal() const { return signalExit_; }

    TMainFrm* MainWindow() const { return main_; }
    // The chat, alert rules, chat log, online list and battle diary of the run.
    CProgramObjects* Objects() const { return objects_.get(); }
    // The settings and the data module (nullptr before Start made them).
    TMyRegistry* Settings() const;
    TQV* Data() const;
    const std::vector<QWidget*>& Windows() const { return windows_; }
    TMSplash* Splash() const;
    int ProxyPort() const { return proxyPort_; }

    // Routes SIGTERM and SIGINT to closing the main window (call once, after the application
    // object exists).
    void WatchSignals();

private:
    void KeepSplashOnTop();
    void CloseMainWindow();
    void CloseBySignal();

    std::vector<std::string> args_;
    std::unique_ptr<IPasswordStore> passwords_;
    std::unique_ptr<CoreSession> core_;
    std::vector<QWidget*> windows_;
    std::vector<QWidget*> shells_;  // the windows this object frees itself
    std::unique_ptr<WindowContext> windowContext_;
    std::unique_ptr<CProgramObjects> objects_;
    TMainFrm* main_ = nullptr;
    QPointer<TMSplash> splash_;  // closes itself
    int proxyPort_ = 0;
    bool down_ = false;
    bool signalExit_ = false;
    int exitCode_ = 0;
};

}  // namespace qv
