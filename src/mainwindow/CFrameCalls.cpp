/*
 * Implements IFrame for the main window by routing each request to one of the bound parts. Scripts
 * and navigation go to the main browser, tabs to the browsing area, texts to the status line, and
 * window commands to the window state. Game texts arrive in cp1251 and are converted to UTF-8
 * QStrings before they reach the browser. Most methods use p_ without checking it, so they need
 * Bind to have run first.
 */
#include "mainwindow/CFrameCalls.h"

#include <QMainWindow>

#include "browser/TWBrowser.h"
#include "chat/CChatHandler.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/TMyRegistry.h"
#include "mainwindow/CFrameStatus.h"
#include "mainwindow/CFrameWindowState.h"
#include "mainwindow/CLoginHandler.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/IBrowsingArea.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/panels/CStackPanel.h"
#include "mainwindow/panels/TreminderFrm.h"
#include "model/ScriptText.h"
#include "pages/GameAddress.h"

namespace qv {

namespace {

// The text is converted through UTF-8, and c_str() ends it at its first NUL.
QString From1251(const std::string& s) { return QString::fromUtf8(Cp1251::ToUtf8(s).c_str()); }

}  // namespace

CFrameCalls::CFrameCalls(QMainWindow& window, TMyRegistry& settings, CProgramObjects& objects, INoticeSink& notices)
    : window_(window), settings_(settings), objects_(objects), notices_(notices) {}

QWidget* CFrameCalls::FrameWidget() { return &window_; }

// The frame's commands work on the active tab of this window; the Z-window's tabs are its own.
TWBrowser* CFrameCalls::ActiveBrowser() {
    if (!p_) return nullptr;
    TWBrowser* b = p_->area.ActiveBrowser();
    // A tab that belongs to another top-level window falls back to the game's main browser, and so
    // does the case of no active tab.
    return b && b->window() == &window_ ? b : &p_->mainBrowser;
}

// This always goes to the main browser, whatever tab is active, with the cp1251 text passed as is.
void CFrameCalls::RunScript(const std::string& script) { p_->mainBrowser.ExecScript1251(script); }

void CFrameCalls::RunScriptInActiveTab(const std::string& script) {
    // Nothing runs before Bind, since ActiveBrowser then returns null.
    if (TWBrowser* b = ActiveBrowser()) b->ExecScript(From1251(script));
}

void CFrameCalls::OpenAddress(const std::string& address, int mode) {
    if (mode == 8) {
        // The address is escaped for the double-quoted literal of the window.open call.
        RunScript("window.open(\"" + JsEscape(address) + "\");");
        return;
    }
    // Without a known city, the www host is used.
    const std::string city = objects_.Session().cityName.empty() ? std::string("www") : objects_.Session().cityName;
    // The page loads into the frame named by the session's main frame name.
    p_->mainBrowser.Navigate(From1251(GameAddress::CityAddress(address, city, Hosts().Domain1())),
                             From1251(objects_.Session().mainFrameName));
}

void CFrameCalls::PostToGame(const std::string& address, const std::string& targetFrame, const std::string& referrer,
                             const std::string& body) {
    const std::string city = objects_.Session().cityName.empty() ? std::string("www") : objects_.Session().cityName;
    p_->mainBrowser.NavigatePost(From1251(GameAddress::CityAddress(address, city, Hosts().Domain1())),
                                 From1251(targetFrame), QByteArray::fromStdString(body), From1251(referrer));
}

void CFrameCalls::OpenInNewTab(const QString& address) { p_->area.OpenInNewWindow(address); }

void CFrameCalls::AddToPrivate(const std::string& name) { RunScript("top.AddToPrivate('" + JsEscape(name) + "',true);"); }

void CFrameCalls::AppendToChatLine(const std::string& text) {
    // The try/catch makes the script do nothing when the bottom frame or its F1 form cannot be
    // reached.
    RunScript("try{var f=top.frames['bottom'].document.F1;f.text.value+='" + JsEscape(text) +
              "';f.text.focus();}catch(e){}");
}

void CFrameCalls::AddEvent(const std::string& text) {
    // Events are dropped when there is no chat object.
    if (CChatHandler* chat = objects_.Chat()) chat->AddEvent(text, 0);
}

void CFrameCalls::ShowNotice(const std::string& utf8Text) { notices_.ShowNotice(utf8Text); }

void CFrameCalls::AddStackPanel(QWidget* panel, const QString& caption) {
    // The stack panel stands at the right of the browsers, made with its first panel.
    if (!stackPanel_) stackPanel_ = CStackPanel::PlaceBeside(p_->browsers);
    stackPanel_->AddPanel(panel, caption);
}

void CFrameCalls::SetStatusText(int panel, const QString& text) { p_->status.SetText(panel, text); }

void CFrameCalls::AccountsChanged() {
    // The login action and menu, then the lists of the start page when shown.
    p_->actions.AccountsChanged();
    // The action is updated first, then the start page lists, and the status line is redrawn last.
    p_->login.StartPageLists();
    p_->status.Refresh();
}

void CFrameCalls::SetZoom(int percent) {
    // Every open browser and the menu follow the option (they subscribe to it).
    settings_.SetNumber("engine/ZoomFactor", percent);
}

void CFrameCalls::MinimizeApp() { p_->windowState.Minimize(); }
void CFrameCalls::MaximizeWindow() { p_->windowState.Maximize(); }
void CFrameCalls::RestoreApp() { p_->windowState.Restore(); }
void CFrameCalls::RequestExit() { p_->windowState.RequestExit(); }

}  // namespace qv
