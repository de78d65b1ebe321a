#pragma once
// The main window's state as the settings want it: minimise into the tray (`showtry`), restore
// behind the program password, close to the tray or for good (`close`, the exit flag), and what
// is saved when the window closes for good (geometry, bands, tool-bar layout, lists, alert rules).

#include <functional>

class QCloseEvent;
class QEvent;
class QMainWindow;

namespace qv {

class CBandBar;
class CFrameStatus;
class CMainActions;
class CProgramObjects;
class IBrowsingArea;
class TMyRegistry;
class TQV;
class TreminderFrm;

class CFrameWindowState {
public:
    // The element of the settings section that keeps the window's geometry record.
    static constexpr const char* kWindowElement = "Window";
    struct Parts {
        QMainWindow& window;
        TMyRegistry& settings;
        TQV& data;
        CProgramObjects& objects;
        CFrameStatus& status;
        CBandBar& bands;
        CMainActions& actions;
        IBrowsingArea& area;
        TreminderFrm& notices;
    };
    explicit CFrameWindowState(const Parts& parts) : p_(parts) {}

    void Minimize();
    void Maximize();
    // Asks the program password when armed; hides the tray icon.
    void Restore();
    void RequestExit();

    // The window's changeEvent, after the base class's.
    void Changed(QEvent* event);
    // The window's closeEvent: to the tray, or saved and closed for good.
    void Close(QCloseEvent* event);

    // Called once the window has closed for good.
    std::function<void()> OnClosed;

private:
    void SaveOnClose();

    Parts p_;
    bool restoring_ = false;
    bool exitFlag_ = false;
    bool closed_ = false;
};

}  // namespace qv
