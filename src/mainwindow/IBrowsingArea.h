#pragma once
// The browsing area of the frame: the tabbed area inside the main window, or the Z-window that
// takes every window the game opens. The frame, its actions and handlers reach the tabs through
// this, whichever layout the run has.

class QString;

namespace qv {

class CTabBar;
class TPanelEx;
class TWBrowser;

class IBrowsingArea {
public:
    virtual ~IBrowsingArea() = default;

    virtual CTabBar* Tabs() const = 0;
    // The active tab's browser, or nullptr.
    virtual TWBrowser* ActiveBrowser() const = 0;
    // A new tab with the address (empty: a tab that a page's window goes into); its browser.
    virtual TWBrowser* OpenInNewWindow(const QString& address) = 0;
    // "Новая вкладка".
    virtual void NewTab() = 0;
    // Locks or unlocks the tab the tab menu was opened on (else the active tab), where tabs lock.
    virtual void LockActiveTab() = 0;
    virtual void CloseActiveTab() = 0;
    virtual void CloseInfoTabs() = 0;
    virtual void CloseAllTabs() = 0;

    // The side panels over the tabs: favourites and forums (made when first shown).
    virtual void ShowLinksPanel() = 0;
    virtual void ShowForumsPanel() = 0;
    virtual TPanelEx* LinksPanel() const = 0;
    virtual TPanelEx* ForumsPanel() const = 0;

    // The settings changed: what the area shows of them.
    virtual void ApplySettings() = 0;
    // The program closes: the lists the area keeps go to the data module.
    virtual void SaveLists() = 0;
};

}  // namespace qv
