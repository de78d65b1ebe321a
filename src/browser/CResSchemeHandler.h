#pragma once
// Serves the page library under res://zozi.dll/<page> from the resource folder, and refuses
// the pseudo-schemes mag: and frf: that pages use as links for the client (they are handled
// before navigation and must never load or reach the desktop's opener).

#include <QWebEngineUrlSchemeHandler>

namespace qv {

class CResSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // The page-library name of an address (path without the leading '/'), or "" when the
    // address is not below res://zozi.dll/.
    static QString PageOf(const QUrl& url);
};

}  // namespace qv
