#pragma once
// Serves the page library under res://zozi.dll/<page> from the resource folder, to the
// program's own navigations (each marked when the program starts it) and the library's pages
// only, each page with the library's content policy. Also answers the pseudo-schemes mag:, frf: and save: that pages use as links
// for the client: the navigation is acted on when the engine says who started it and that
// origin may, and it never loads or reaches the desktop's opener.

#include <QByteArray>
#include <QStringList>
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
    // the start of its head. The policy lets run the page's own inline scripts as shipped
    // (by their hashes) and the guard, nothing written into the page later.
    static QByteArray WithPolicy(const QByteArray& html, const QString& page);
    // The policy's source expressions ('sha256-…') for the inline scripts of an HTML text.
    static QStringList InlineScriptHashes(const QByteArray& html);

    // The program itself is about to open a page of the library (a navigation, a reload, a
    // step in the history): the engine's request for it, which names no initiator, is served
    // once. A request without an initiator that nobody marked (a redirect, a link opened from
    // the context menu) is refused.
    static void MarkClientNavigation(const QUrl& url);
    // Takes the mark of the address when there is one.
    static bool TakeClientNavigation(const QUrl& url);
};

}  // namespace qv
