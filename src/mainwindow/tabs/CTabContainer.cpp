/*
 * Holds one browser widget per tab in a stacked widget, so tab index and stack index match as long
 * as browsers are added and removed in step with the tab strip.
 */
#include "mainwindow/tabs/CTabContainer.h"

#include "browser/TWBrowser.h"

namespace qv {

CTabContainer::CTabContainer(TMyRegistry& settings, QWidget* parent) : QStackedWidget(parent), settings_(settings) {
    setObjectName(QStringLiteral("TabContainer"));
}

TWBrowser* CTabContainer::AddBrowser() {
    auto* browser = new TWBrowser(&settings_, this, true);
    addWidget(browser);
    return browser;
}

TWBrowser* CTabContainer::Browser(int index) const { return qobject_cast<TWBrowser*>(widget(index)); }

int CTabContainer::IndexOf(TWBrowser* browser) const { return indexOf(browser); }

void CTabContainer::RemoveBrowser(int index) {
    QWidget* w = widget(index);
    if (!w) return;
    removeWidget(w);
    // Later: the call that asked for the close may still run inside this browser's page.
    w->hide();
    w->deleteLater();
}

void CTabContainer::ShowBrowser(int index) {
    // Out-of-range indices leave the current page unchanged.
    if (index < 0 || index >= count()) return;
    setCurrentIndex(index);
    if (QWidget* w = widget(index)) w->show();
}

}  // namespace qv
