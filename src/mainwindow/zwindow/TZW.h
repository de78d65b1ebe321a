#pragma once
// The Z-window: a browser window of its own with tabs, beside the main window, that takes every
// window a game page opens and every address the client opens in a new window. It can stay
// above other windows and be partly transparent (the zw* settings).

#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/IBrowsingArea.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;

namespace qv {

class CHistoryBox;
class CTabBar;
class CTabbedArea;
class TMyRegistry;
class TPanelEx;
class TQV;
class TWBrowser;

class TZW : public QMainWindow, public IBrowsingArea {
    Q_OBJECT
public:
    // browserCreated: every browser of its tabs, before its first page (the frame's page calls).
    TZW(TMyRegistry& settings, TQV& data, std::function<void(TWBrowser&)> browserCreated, QWidget* parent = nullptr);
    ~TZW() override;

    // Transparency from zwAlpha (after the settings dialog too).
    void ApplySettings() override;
    // Shows the window in front (restored when minimised).
    void ShowWindow();
    // A new tab with the address when zwNew is 1, else the active tab goes there; the browser
    // that goes.
    TWBrowser* OpenAddress(const QString& address);
    // The browser that receives a window a page opened: a new tab.
    TWBrowser* TakeNewWindow();

    // The frame's new windows: the window comes to the front; an address opens by zwNew, none
    // gives a new tab.
    TWBrowser* OpenInNewWindow(const QString& address) override;
    void NewTab() override;
    void LockActiveTab() override {}
    void CloseActiveTab() override;
    void CloseInfoTabs() override;
    void CloseAllTabs() override;
    void SaveLists() override {}
    TWBrowser* ActiveBrowser() const override;
    // The address bar's go button: the address box's text, when there is one.
    void Go();
    void ToggleNewWindow();
    // The character box's Enter: the character's information page.
    void EnterCharacter();
    void ShowLinksPanel() override;
    void ShowForumsPanel() override;
    void AddFavourite();
    void EditFavourites();

    CTabBar* Tabs() const override { return tabBar_; }
    CHistoryBox* AddressBox() const { return address_; }
    QComboBox* CharacterBox() const { return character_; }
    QAction* NewWindowAction() const { return newWindow_; }
    QMenu* TabMenu() const { return tabMenu_; }
    TPanelEx* LinksPanel() const override;
    TPanelEx* ForumsPanel() const override;
    QString StatusText() const;
    // The alpha last applied (255 = opaque).
    int AlphaValue() const { return alpha_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildAddressBar();
    void ShowToggle();
    void ShowActiveAddress();

    TMyRegistry& settings_;
    TQV& data_;
    CTabbedArea* area_ = nullptr;
    CTabBar* tabBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QToolBar* addressBar_ = nullptr;
    CHistoryBox* address_ = nullptr;
    QComboBox* character_ = nullptr;
    std::vector<std::string> characters_;  // UTF-8, the character box's list
    QAction* closeActive_ = nullptr;
    QAction* closeInfo_ = nullptr;
    QAction* closeAll_ = nullptr;
    QAction* newWindow_ = nullptr;
    QMenu* tabMenu_ = nullptr;
    QLabel* status_ = nullptr;
    int alpha_ = 255;
};

}  // namespace qv
