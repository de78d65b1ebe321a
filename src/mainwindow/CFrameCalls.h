#pragma once
// What the program's windows and the frame's own parts ask of the frame (IFrame), answered over
// the game's browser, the browsing area, the status line, the notices and the window's state.
// The parts take it when they are made, so it is made first and given the parts once they all
// exist (Bind); until then it has no browser and only the window answers.

#include <optional>
#include <string>

#include "windows/IFrame.h"

class QMainWindow;

namespace qv {

class CFrameStatus;
class CFrameWindowState;
class CLoginHandler;
class CMainActions;
class CProgramObjects;
class CStackPanel;
class IBrowsingArea;
class TMyRegistry;
class INoticeSink;

class CFrameCalls : public IFrame {
public:
    struct Parts {
        IBrowsingArea& area;
        TWBrowser& mainBrowser;
        // What the stack panel stands beside.
        QWidget& browsers;
        CFrameStatus& status;
        CMainActions& actions;
        CLoginHandler& login;
        CFrameWindowState& windowState;
    };
    CFrameCalls(QMainWindow& window, TMyRegistry& settings, CProgramObjects& objects, INoticeSink& notices);

    void Bind(const Parts& parts) { p_.emplace(parts); }

    QWidget* FrameWidget() override;
    // Script (cp1251) in the main browser's top window, or in the active tab's.
    void RunScript(const std::string& script) override;
    void RunScriptInActiveTab(const std::string& script) override;
    // mode 8: window.open; else the address (made absolute on the current city) opens in the
    // game's main frame.
    void OpenAddress(const std::string& address, int mode) override;
    void PostToGame(const std::string& address, const std::string& targetFrame, const std::string& referrer,
                    const std::string& body) override;
    void OpenInNewTab(const QString& address) override;
    void AddToPrivate(const std::string& name) override;
    void AppendToChatLine(const std::string& text) override;
    void AddEvent(const std::string& text) override;
    void ShowNotice(const std::string& utf8Text) override;
    void AddStackPanel(QWidget* panel, const QString& caption) override;
    void SetStatusText(int panel, const QString& text) override;
    void AccountsChanged() override;
    TWBrowser* MainBrowser() override { return p_ ? &p_->mainBrowser : nullptr; }
    // The active tab of this window; in the Z-window layout the game's browser.
    TWBrowser* ActiveBrowser() override;
    void SetZoom(int percent) override;
    void MinimizeApp() override;
    void MaximizeWindow() override;
    void RestoreApp() override;
    // Closes the window for good (the exit flag), whatever the close settings say.
    void RequestExit() override;

private:
    QMainWindow& window_;
    TMyRegistry& settings_;
    CProgramObjects& objects_;
    INoticeSink& notices_;
    std::optional<Parts> p_;
    CStackPanel* stackPanel_ = nullptr;
};

}  // namespace qv
