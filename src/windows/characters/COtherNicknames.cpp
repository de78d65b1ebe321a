/*
 * Starts a CLoadMults lookup whose script output goes into the page of a given browser. A
 * PageHolder child of the browser owns the shared COtherNicknames, so later lookups on the same
 * browser reuse that page object, and the object is released when the browser is deleted. Once the
 * browser is gone, RunScript does nothing and Available reports false.
 */
#include "windows/characters/COtherNicknames.h"

#include <QObject>
#include <memory>

#include "browser/TWBrowser.h"
#include "model/CLoadMults.h"

namespace qv {

namespace {

// Keeps the page side alive exactly as long as its browser.
class PageHolder : public QObject {
public:
    // The browser is the QObject parent, so Qt deletes the holder, and with it this shared
    // pointer, together with the browser.
    PageHolder(TWBrowser& browser) : QObject(&browser), page(std::make_shared<COtherNicknames>(browser)) {}
    std::shared_ptr<COtherNicknames> page;
};

}  // namespace

void COtherNicknames::Start(TWBrowser& browser, std::vector<std::string> nicknames, TimerFactory& timers) {
    // An empty list starts nothing and makes no holder.
    if (nicknames.empty()) return;
    PageHolder* holder = nullptr;
    // Searches the browser's children for an existing holder before making a new one.
    for (QObject* child : browser.children())
        if (auto* h = dynamic_cast<PageHolder*>(child)) holder = h;
    if (!holder) holder = new PageHolder(browser);
    CLoadMults::Start(holder->page, std::move(nicknames), timers);
}

void COtherNicknames::RunScript(const std::string& script) {
    if (browser_) browser_->ExecScript1251(script);
}

}  // namespace qv
