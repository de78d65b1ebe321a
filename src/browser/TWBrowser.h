#pragma once
// The browser host: one engine view with its page, the `external` object of its pages and the
// events its owner attaches. Every browser of the program is one.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <string>

#include "browser/CExternalDispatch.h"
#include "core/COptionNotices.h"

class QWebEnginePage;
class QWebEngineView;

namespace qv {

class TMyRegistry;

class CBrowserView;
class CCrashNotice;
class TWBrowserPage;

struct BeforeNavigateArgs {
    QUrl url;
    bool isMainFrame = true;
    int type = 0;       // QWebEnginePage::NavigationType
    bool cancel = false;
};

// A frame whose document completed loading, as the page reports it, with the frame's origin
// as the engine knows it. Whose frame it is is decided from origin alone; href (of the same
// origin) only tells which page of it.
struct FrameReport {
    QString origin;
    QString href;
    QString name;
    bool isTop = false;
    // Script the frame runs in itself after the report (joined in order).
    QStringList scripts;
    void RunScript(const QString& script) { scripts << script; }
};

class TWBrowser : public QWidget {
    Q_OBJECT
public:
    // settings: the zoom, sound and display options it follows (none: the engine's defaults).
    TWBrowser(TMyRegistry* settings, QWidget* owner, bool startHidden = false);
    ~TWBrowser() override;

    // ---- owner operations ----
    // Navigates the top window, or the frame named targetFrame (a new window when there is
    // no such frame).
    void Navigate(const QString& address, const QString& targetFrame = {});
    // Posts a form body (application/x-www-form-urlencoded, bytes as given) with an optional
    // referrer, into targetFrame or the top window.
    void NavigatePost(const QString& address, const QString& targetFrame, const QByteArray& body,
                      const QString& referrer);
    // Runs script in the top window; texts shorter than 2 characters do nothing.
    void ExecScript(const QString& script);
    // The same for Windows-1251 text.
    void ExecScript1251(const std::string& script);
    // Runs script in the top window and hands its value to done (on the main thread).
    void EvalScript(const QString& script, std::function<void(const QVariant&)> done);
    // The same in the client's isolated world: the page's script neither sees the script nor
    // changes what it reads (the document is shared, the page's globals are not).
    void EvalIsolated(const QString& script, std::function<void(const QVariant&)> done);
    void FocusBrowser();
    QString LocationAddress() const;
    QString LocationName() const;
    // The engine's objects, for the browser host and its tests; everything else uses the
    // operations here, so the engine stays inside the browser layer.
    QWebEngineView* EngineWindow() const;
    TWBrowserPage* Page() const { return page_; }
    void Back();
    void Forward();
    void Reload();
    void Stop();
    // Searches the page's text (backwards from the current match when asked); done gets the
    // active match and the number of matches. An empty text clears the highlighting.
    void FindText(const QString& text, bool backwards = false,
                  std::function<void(int activeMatch, int matches)> done = {});
    // Saves the page: a web archive for a ".mhtml" path, else the page with its pictures and
    // styles in a folder beside it.
    void SavePage(const QString& path);
    // Zoom in percent (100 = normal); kept for every later document.
    void SetZoom(int percent);
    int Zoom() const { return zoom_; }

    // After the page's renderer died the browser shows a notice with a reload button; with
    // this on it also loads the page again by itself, once (not again for a renderer that dies
    // within a minute of that reload, so a page that always crashes does not loop).
    void SetReloadAfterCrash(bool on) { reloadAfterCrash_ = on; }
    // The notice (hidden while the page lives); nullptr until the first crash.
    CCrashNotice* CrashNotice() const { return crashNotice_; }

    // The `external` object of this browser's pages; owners attach handlers per method.
    CExternalDispatch& External() { return external_; }

    // ---- events (unset = nothing happens) ----
    std::function<void(const QString&)> OnStatusTextChange;
    std::function<void(const QString&)> OnTitleChange;
    std::function<void(int progress, int maximum)> OnProgressChange;
    std::function<void()> OnDownloadBegin;
    std::function<void()> OnDownloadComplete;
    std::function<void(BeforeNavigateArgs&)> OnBeforeNavigate;
    // Answers the browser that receives the new window, or nullptr to cancel it.
    std::function<TWBrowser*()> OnNewWindow;
    std::function<void(TWBrowser& browser, FrameReport& frame)> OnDocumentComplete;
    // With no handler the closing is cancelled.
    std::function<void(bool isChildWindow, bool& cancel)> OnWindowClosing;
    // After the image context menu's "remove from cache" entry removed a picture.
    std::function<void(const QString& imageAddress)> OnRemoveImage;

signals:
    // The top window's address changed (a navigation, a fragment, history).
    void AddressChanged();

public:
    // ---- called by the page ----
    bool BeforeNavigate(const QUrl& url, int type, bool isMainFrame);
    // The engine asked for a pseudo-address ("mag:", "frf:", "save:") that a page of some
    // browser navigated to; initiator is the engine's origin of the frame that started it.
    // The browser's navigation handler sees it only when that origin may use the address.
    static void PseudoAddressRequested(const QUrl& url, const QUrl& initiator);
    TWBrowser* NewWindow(int type);
    QString BridgeCall(const QUrl& securityOrigin, const QString& payload);

    // The trust configuration used for this browser's pages (deployment values by default).
    void SetTrust(CExternalDispatch::Trust trust) { trust_ = std::move(trust); }

private:
    QString AnswerCall(const QUrl& origin, const class QJsonObject& request);
    QString AnswerFrame(const QUrl& origin, const class QJsonObject& request);

    CBrowserView* view_ = nullptr;
    TWBrowserPage* page_ = nullptr;
    void RendererDied(int status, int exitCode);

    CCrashNotice* crashNotice_ = nullptr;
    bool reloadAfterCrash_ = false;
    qint64 lastAutoReload_ = 0;  // ms since the epoch
    CExternalDispatch external_;
    CExternalDispatch::Trust trust_;
    int zoom_ = 100;
    // The zoom and sound options: every open browser follows them at once.
    COptionNotices::Subscription options_;
};

}  // namespace qv
