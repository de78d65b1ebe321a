#pragma once
// Serves the page library under res://zozi.dll/<page> from the resource folder, to the
// program's own navigations and the library's pages only, each page with the library's
// content policy. Also answers the pseudo-schemes mag:, frf: and save: that pages use as links
// for the client: the navigation is acted on when the engine says who started it and that
// origin may, and it never loads or reaches the desktop's opener.

#include <QByteArray>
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
    // An HTML page of the library as served: the content policy and the framing guard put at
    // the start of its head.
    static QByteArray WithPolicy(const QByteArray& html, const QString& page);
};

}  // namespace qv
