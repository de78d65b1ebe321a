#pragma once
// The other nicknames lookup a character page asks for (FindMults): the core's CLoadMults
// writes its steps and its report into the page of the browser that asked. The page side lives
// as long as that browser; a loader whose browser is gone stops.

#include <QPointer>
#include <string>
#include <vector>

#include "model/IScriptPage.h"

namespace qv {

class TWBrowser;
class TimerFactory;

class COtherNicknames : public IScriptPage {
public:
    // Starts the lookup of the nicknames (Windows-1251) for the page in browser.
    static void Start(TWBrowser& browser, std::vector<std::string> nicknames, TimerFactory& timers);

    explicit COtherNicknames(TWBrowser& browser) : browser_(&browser) {}
    bool Available() const override { return !browser_.isNull(); }
    void RunScript(const std::string& script) override;

private:
    QPointer<TWBrowser> browser_;
};

}  // namespace qv
