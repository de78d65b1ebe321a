#pragma once
// What a secondary window may ask of the program's frame. The frame implements it (CFrameCalls);
// window tests implement it with a recorder. Game text is Windows-1251 (cp1251), other text
// UTF-8 or QString.

#include <QString>
#include <string>

class QWidget;

namespace qv {

class TWBrowser;

class IFrame {
public:
    virtual ~IFrame() = default;

    // The frame's own window (the parent of dialogs), or nullptr in tests without one.
    virtual QWidget* FrameWidget() = 0;

    // Runs script (cp1251) in the main browser's top window.
    virtual void RunScript(const std::string& script) = 0;
    // Runs script (cp1251) in the active tab's browser.
    virtual void RunScriptInActiveTab(const std::string& script) = 0;
    // Opens an address (cp1251) in the game's main frame (mode 0) or with window.open (mode 8).
    virtual void OpenAddress(const std::string& address, int mode) = 0;
    // Posts a form body to the game into a frame of the main browser.
    virtual void PostToGame(const std::string& address, const std::string& targetFrame,
                            const std::string& referrer, const std::string& body) = 0;
    // Opens an address in a new tab.
    virtual void OpenInNewTab(const QString& address) = 0;

    // Chat: a character name goes to the chat line as a private-message target.
    virtual void AddToPrivate(const std::string& name) = 0;
    // Text (cp1251) appended to the chat line.
    virtual void AppendToChatLine(const std::string& text) = 0;
    // A system line in the chat (cp1251).
    virtual void AddEvent(const std::string& text) = 0;
    // A notice through the notification pop-up (UTF-8).
    virtual void ShowNotice(const std::string& text) = 0;

    // Places a panel in the frame's side stack panel (created hidden by the caller).
    virtual void AddStackPanel(QWidget* panel, const QString& caption) = 0;
    // A status-bar panel's text.
    virtual void SetStatusText(int panel, const QString& text) = 0;
    // Accounts or templates changed: the frame rebuilds what it shows from them (login menu,
    // start page lists, template items of the battles menu, status texts). Options are not
    // announced here: whoever uses one subscribes to it (TMyRegistry::Notices()).
    virtual void AccountsChanged() = 0;

    // ---- the main window's own commands (the frame's actions and handlers) ----
    // The game's browser, and the browser the window's commands act on (nullptr without them).
    virtual TWBrowser* MainBrowser() { return nullptr; }
    virtual TWBrowser* ActiveBrowser() { return MainBrowser(); }
    // Stores the zoom and applies it to the active browser.
    virtual void SetZoom(int /*percent*/) {}
    // Minimise as the settings say (to the tray when `showtry` is 1), maximise, restore (asks
    // the program password when armed), and close for good.
    virtual void MinimizeApp() {}
    virtual void MaximizeWindow() {}
    virtual void RestoreApp() {}
    virtual void RequestExit() {}
};

}  // namespace qv
