/*
 * Builds the tabbed browsing area as a vertical column, with the tab strip on top and the tab
 * container below, and passes most browsing commands straight to the tab bar. The tab bar is
 * handed the container, so the container must exist first. The links and forums side panels are
 * created on first use and refilled from stored data each time they are shown. A chosen address
 * goes to OnPanelOpen, or to the tab bar's own navigation when that is unset.
 */
#include "mainwindow/tabs/CTabbedArea.h"

#include <QVBoxLayout>

#include "browser/TWBrowser.h"
#include "core/CForumStore.h"
#include "core/CLinkStore.h"
#include "core/Deployment.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/panels/TPanelEx.h"
#include "mainwindow/tabs/CTabBar.h"
#include "mainwindow/tabs/CTabContainer.h"
#include "windows/WindowRegistry.h"

namespace qv {

CTabbedArea::CTabbedArea(TMyRegistry& settings, TQV& data, QWidget* parent)
    : QWidget(parent), settings_(settings), data_(data) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Made before the tab bar, which takes a reference to it.
    container_ = new CTabContainer(settings_, this);
    tabBar_ = new CTabBar(settings_, data_, *container_, this);
    column->addWidget(tabBar_);
    // Stretch 1 gives the container all the height the strip does not use.
    column->addWidget(container_, 1);
}

TWBrowser* CTabbedArea::ActiveBrowser() const { return tabBar_->ActiveBrowser(); }

TWBrowser* CTabbedArea::OpenInNewWindow(const QString& address) {
    // The new tab comes to the front only when TabActivate is 1. An empty address leaves it
    // unnavigated, which TZW::TakeNewWindow relies on.
    const int index = tabBar_->AddTab(true);
    if (settings_.TabActivate == 1) tabBar_->Activate(index);
    TWBrowser* browser = tabBar_->Browser(index);
    if (!address.isEmpty()) browser->Navigate(address);
    return browser;
}

void CTabbedArea::NewTab() { tabBar_->NewEmptyTab(); }
void CTabbedArea::LockActiveTab() { tabBar_->ToggleLock(); }
void CTabbedArea::CloseActiveTab() { tabBar_->CloseActive(); }
void CTabbedArea::CloseInfoTabs() { tabBar_->CloseInfoTabs(); }
void CTabbedArea::CloseAllTabs() { tabBar_->CloseAll(); }
void CTabbedArea::SaveLists() { tabBar_->SaveLists(); }

void CTabbedArea::ShowLinksPanel() {
    // Links come from the program's own list: the desktop has no favourites folder to read.
    if (!linksPanel_) linksPanel_ = NewSidePanel(QStringLiteral("Избранное"));
    // The panel is refilled on every show, so links changed since the last show appear.
    linksPanel_->FillLinks(CLinkStore(data_.usersDocument).Tree().Root());
    linksPanel_->ShowAt(tabBar_->height(), container_->height());
}

void CTabbedArea::ShowForumsPanel() {
    if (!forumsPanel_) forumsPanel_ = NewSidePanel(QStringLiteral("Форумы БК"));
    forumsPanel_->FillForums(CForumStore(data_.commonDocument).Forums(), Hosts().forumHost);
    forumsPanel_->ShowAt(tabBar_->height(), container_->height());
}

TPanelEx* CTabbedArea::NewSidePanel(const QString& caption) {
    auto* panel = new TPanelEx(caption, this);
    panel->OnOpen = [this, panel](const QString& address) {
        // The panel hides before the address is opened.
        panel->hide();
        if (OnPanelOpen)
            OnPanelOpen(address);
        else
            tabBar_->Navigate(address);
    };
    return panel;
}

void CTabbedArea::AddFavourite() {
    TWBrowser* b = ActiveBrowser();
    // Nothing happens without an active tab.
    if (!b) return;
    // Address and title go to the links window as UTF-8 under the keys add and title.
    WindowArgs args{{"add", b->LocationAddress().toUtf8().toStdString()},
                    {"title", b->LocationName().toUtf8().toStdString()}};
    Windows().Open("TLinksFrm", args);
}

}  // namespace qv
