/*
 * Routes an engine page's requests to its TWBrowser: navigations and new windows are decided by
 * the owner, and a prompt whose message is the bridge marker carries a bridge call, with the
 * default value as payload and the owner's answer as the prompt's result. Every other alert,
 * confirm and prompt goes to the client's page dialog. Console messages that CPluginScripts
 * recognises go to the plug-in log, and any message can also be printed to stderr.
 */
#include "browser/TWBrowserPage.h"

#include <QTime>
#include <cstdio>

#include "browser/CBrowserProfile.h"
#include "browser/CPageDialog.h"
#include "browser/TWBrowser.h"
#include "core/CPluginLog.h"
#include "core/CPluginScripts.h"

namespace qv {

// The owner is passed as the page's Qt parent as well as kept in owner_.
TWBrowserPage::TWBrowserPage(QWebEngineProfile* profile, TWBrowser* owner)
    : QWebEnginePage(profile, owner), owner_(owner) {}

// The owner's BeforeNavigate answer is returned as is; false stops the navigation.
bool TWBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    return owner_->BeforeNavigate(url, type, isMainFrame);
}

QWebEnginePage* TWBrowserPage::createWindow(WebWindowType type) {
    TWBrowser* target = owner_->NewWindow(type);
    // When the owner gives no browser, nullptr is returned and the engine opens no new window.
    return target ? target->Page() : nullptr;
}

bool TWBrowserPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                                     const QString& defaultValue, QString* result) {
    // Only an exact match of the whole message with the marker is treated as a bridge call; the
    // answer is written to result and true returned, so the page's prompt call gets it back.
    if (msg == CBrowserProfile::BridgeMarker()) {
        *result = owner_->BridgeCall(securityOrigin, defaultValue);
        return true;
    }
    // A page's own question: the client's dialog with the page's text.
    return CPageDialog::Ask(owner_, CPageDialog::Kind::Prompt, msg, defaultValue, result);
}

void TWBrowserPage::javaScriptAlert(const QUrl&, const QString& msg) {
    CPageDialog::Ask(owner_, CPageDialog::Kind::Alert, msg);
}

bool TWBrowserPage::javaScriptConfirm(const QUrl&, const QString& msg) {
    return CPageDialog::Ask(owner_, CPageDialog::Kind::Confirm, msg);
}

void TWBrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                             int lineNumber, const QString& sourceID) {
    // Plug-ins' errors go to their log, which the player opens from the plug-ins window.
    const std::string source = sourceID.toStdString();
    if (CPluginScripts::IsPluginMessage(message.toStdString(), source)) {
        // A source starting with the plug-in prefix is kept as the entry's source, any other is
        // logged without one; each entry gets the current time and the page's address appended to
        // the message.
        const bool named = source.rfind(CPluginScripts::SourcePrefix(), 0) == 0;
        CPluginLog::Instance().Add(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString(),
                                   named ? source : std::string(), lineNumber,
                                   message.toStdString() + " (" + url().toString().toStdString() + ")");
    }
    // Otherwise the browser is silent: script errors go nowhere unless asked for.
    if (qEnvironmentVariableIsSet("QUOVANT_JS_CONSOLE"))
        std::fprintf(stderr, "js[%d] %s:%d: %s\n", static_cast<int>(level), qPrintable(sourceID), lineNumber,
                     qPrintable(message));
}

}  // namespace qv
