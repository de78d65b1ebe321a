/*
 * Hosts the characters page in a browser that is made lazily, on first show or on the first
 * Browser() call. MakeBrowser binds the page's external calls to OnSelect, OnRefresh and Render,
 * and then navigates. Render only runs the CBKUsers panel script once the top frame has finished
 * loading. That load sets ready_ and renders once by itself.
 */
#include "windows/characters/CUsersStack.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include "browser/TWBrowser.h"
#include "core/CResource.h"
#include "model/CBKUsers.h"

namespace qv {

CUsersStack::CUsersStack(TMyRegistry& settings, const CBKUsers& users, QWidget* parent)
    : QWidget(parent), settings_(settings), users_(users) {
    setAccessibleName(QString::fromUtf8("Персонажи"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void CUsersStack::showEvent(QShowEvent* event) {
    MakeBrowser();
    QWidget::showEvent(event);
}

TWBrowser& CUsersStack::Browser() {
    MakeBrowser();
    return *browser_;
}

void CUsersStack::MakeBrowser() {
    // Repeated shows and Browser() calls reuse the one browser.
    if (browser_) return;
    browser_ = new TWBrowser(&settings_, this);
    layout()->addWidget(browser_);

    CExternalDispatch& ext = browser_->External();
    ext.Bind("OnPrivate", [this](const std::string& login) {
        // An unset callback or an empty login is ignored.
        if (OnSelect && !login.empty()) OnSelect(login);
    });
    ext.Bind("UpdateUserInfo", [this](const std::string& login) {
        if (OnRefresh && !login.empty()) OnRefresh(login);
    });
    ext.Bind("QVReloadUsers", [this] { Render(); });
    browser_->OnDocumentComplete = [this](TWBrowser&, FrameReport& frame) {
        // Subframe loads do not count; only the top frame's completion marks the page ready.
        if (!frame.isTop) return;
        ready_ = true;
        Render();
    };
    browser_->Navigate(PageAddress());
}

QString CUsersStack::PageAddress() {
    return QString::fromLatin1(kPageLibraryPrefix) + QStringLiteral("personages.htm");
}

void CUsersStack::Render() {
    // Before the load completes, Render does nothing. The completion handler calls Render again,
    // so the list still reaches the page.
    if (!ready_) return;
    browser_->ExecScript1251(users_.PanelScript());
}

}  // namespace qv
