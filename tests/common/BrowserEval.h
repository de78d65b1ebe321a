#pragma once
// Runs a script in a page of the real browser engine and waits for its value: the one way the
// window, frame and end-to-end tests read a page.

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <memory>
#include <utility>

#include "browser/TWBrowser.h"

namespace qv::test {

// The value of script, or an invalid QVariant when none came within timeoutMs. A result asked
// for while the page changes renderer (the first navigation from the empty page) never comes,
// so callers that poll ask again. An answer that comes after the wait lands in a state the
// callback shares, never in this function's finished frame.
inline QVariant Eval(QWebEnginePage* page, const QString& script, int timeoutMs = 10000) {
    auto state = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    page->runJavaScript(script, [state](const QVariant& v) {
        state->first = true;
        state->second = v;
    });
    (void)QTest::qWaitFor([&] { return state->first; }, timeoutMs);
    return state->second;
}

inline QVariant Eval(TWBrowser& browser, const QString& script, int timeoutMs = 10000) {
    return Eval(browser.Page(), script, timeoutMs);
}

}  // namespace qv::test
