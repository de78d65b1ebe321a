#pragma once
// The frame's status line, download animation and tray icon: the seven status texts (entry 0 is
// shown in panel 1), the location and the login mark, the character's HP and mana in the
// status bar and the tray hint, the program's name and icon, and the four status-bar buttons.

#include <QIcon>
#include <QString>
#include <array>
#include <functional>
#include <string>

class QMainWindow;
class QMenu;
class QProgressBar;

namespace qv {

class CStatusBar;
class GameSession;
class IFrame;
class TMyRegistry;
class TMyTrayIcon;
class TQV;
class TWBrowser;

class CFrameStatus {
public:
    // mainBrowser: where the chat line is read for the copy button.
    CFrameStatus(QMainWindow& window, IFrame& frame, TMyRegistry& settings, const GameSession& session, TQV& data,
                 std::function<TWBrowser*()> mainBrowser);

    // Adds the status bar to the window and makes the tray icon with its menu.
    void Build(QMenu* chatMenu, QMenu* trayMenu);

    CStatusBar* Bar() const { return bar_; }
    TMyTrayIcon* Tray() const { return tray_; }
    QString Text(int panel) const;

    // Panels 1 and 3 and the login indicator from the status texts and the settings.
    void Refresh();
    // A status text (UTF-8 QString, kept as cp1251); out-of-range panels are ignored.
    void SetText(int panel, const QString& text);
    // What a browser says about itself (empty: the program's name).
    void BrowserText(const QString& text);
    void DownloadBegin();
    void DownloadComplete();
    // Panel 5 and the tray hint from the character's HP and mana.
    void UpdateCharacter();
    // The application's title and the tray hint from progName.
    void ApplyProgramName();
    // The chosen program icon for the windows and the tray icon (at start and after the settings).
    void ApplyProgramIcon();

    std::function<void()> OnRestore;

private:
    void Button(int button);

    QMainWindow& window_;
    IFrame& frame_;
    TMyRegistry& settings_;
    const GameSession& session_;
    TQV& data_;
    std::function<TWBrowser*()> mainBrowser_;
    std::array<std::string, 7> texts_;
    CStatusBar* bar_ = nullptr;
    QProgressBar* progress_ = nullptr;
    TMyTrayIcon* tray_ = nullptr;
    QIcon installedIcon_;  // the application's icon before a chosen one replaced it
    std::string chatLineCopy_;
};

}  // namespace qv
