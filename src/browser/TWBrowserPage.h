/*
 * Overrides the engine page's hooks so that each goes to its owning TWBrowser or to the client's
 * dialogs and logs.
 */
#pragma once
// The engine page of one TWBrowser: hands navigations, new windows and bridge calls to it.

#include <QWebEnginePage>

namespace qv {

class TWBrowser;

class TWBrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    TWBrowserPage(QWebEngineProfile* profile, TWBrowser* owner);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;

private:
    // Set once in the constructor; every override calls through it.
    TWBrowser* owner_;
};

}  // namespace qv
