#pragma once
// The tabbed browsing area: the tab strip over the tab container, with the favourites and forums
// panels over the tabs. The main window's area in the tabbed layout, and the Z-window's.

#include <QWidget>
#include <functional>

#include "mainwindow/IBrowsingArea.h"

namespace qv {

class CTabContainer;
class TMyRegistry;
class TQV;

class CTabbedArea : public QWidget, public IBrowsingArea {
    Q_OBJECT
public:
    CTabbedArea(TMyRegistry& settings, TQV& data, QWidget* parent = nullptr);

    CTabBar* Tabs() const override { return tabBar_; }
    CTabContainer* Container() const { return container_; }
    TWBrowser* ActiveBrowser() const override;
    TWBrowser* OpenInNewWindow(const QString& address) override;
    void NewTab() override;
    void LockActiveTab() override;
    void CloseActiveTab() override;
    void CloseInfoTabs() override;
    void CloseAllTabs() override;
    void ShowLinksPanel() override;
    void ShowForumsPanel() override;
    TPanelEx* LinksPanel() const override { return linksPanel_; }
    TPanelEx* ForumsPanel() const override { return forumsPanel_; }
    void ApplySettings() override {}
    void SaveLists() override;

    // Where an address chosen in a side panel goes (the active tab by the tab rules unless set).
    std::function<void(const QString&)> OnPanelOpen;
    // "Добавить в избранное": the links window with the active tab's page.
    void AddFavourite();

private:
    TPanelEx* NewSidePanel(const QString& caption);

    TMyRegistry& settings_;
    TQV& data_;
    CTabContainer* container_ = nullptr;
    CTabBar* tabBar_ = nullptr;
    TPanelEx* linksPanel_ = nullptr;
    TPanelEx* forumsPanel_ = nullptr;
};

}  // namespace qv
