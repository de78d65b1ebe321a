#include "browser/CBrowserProfile.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>

#include "browser/CBrowserRules.h"
#include "browser/CResSchemeHandler.h"
#include "core/AppFolders.h"
#include "core/CResource.h"
#include "core/TMyRegistry.h"

namespace qv {

namespace {
CBrowserProfile* g_profile = nullptr;
}

void CBrowserProfile::RegisterSchemes() {
    QWebEngineUrlScheme res("res");
    res.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // A local scheme: web pages can neither frame, open nor fetch the client's pages (no game
    // page needs one); the pages keep their own content policy.
    res.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                 QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(res);
    // Pseudo-addresses of the client; the handler acts on a navigation to one when the engine's
    // initiator may use it, and the navigation goes nowhere.
    for (const char* name : {"mag", "frf", "save"}) {
        QWebEngineUrlScheme s(name);
        s.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        s.setFlags(QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(s);
    }
}

const QString& CBrowserProfile::BridgeMarker() {
    static const QString marker = QStringLiteral("__quovant_external__");
    return marker;
}

CBrowserProfile& CBrowserProfile::Open(TMyRegistry& settings) {
    if (!g_profile) g_profile = new CBrowserProfile(&settings);
    else g_profile->FollowOptions(settings);
    return *g_profile;
}

CBrowserProfile& CBrowserProfile::Instance() {
    if (!g_profile) g_profile = new CBrowserProfile(nullptr);
    return *g_profile;
}

void CBrowserProfile::Shutdown() {
    if (!g_profile) return;
    // The engine torn down in its first moments corrupts its heap as its threads end (an abort
    // at exit, seen when a window was closed within a fraction of a second of the first page).
    // It is given the rest of that first second, with events running, before it goes.
    constexpr qint64 kSettle = 1000;
    const qint64 left = kSettle - g_profile->started_.elapsed();
    if (left > 0) {
        QEventLoop wait;
        QTimer::singleShot(left, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    delete g_profile;
    g_profile = nullptr;
}

CBrowserProfile::CBrowserProfile(TMyRegistry* settings) {
    const QString folder =
        QString::fromStdString(settings ? settings->programFolder : std::string("/tmp/quovant/"));
    // The engine keeps cookies and site storage there: private to the user, made before the
    // engine makes it with its own mode.
    // The engine's disk cache goes with the other caches (the desktop may clear them).
    const std::string engineCache = UserFoldersFor(folder.toStdString()).engineCache;
    MakePrivateFolder(folder.toStdString() + "engine");
    MakePrivateFolder(engineCache);
    profile_ = new QWebEngineProfile(QStringLiteral("quovant"), this);
    started_.start();
    profile_->setPersistentStoragePath(folder + QStringLiteral("engine"));
    profile_->setCachePath(QString::fromStdString(engineCache));
    // Game images are cached by the protocol library; the engine keeps no second copy, so a
    // picture removed from the cache is removed everywhere.
    profile_->setHttpCacheType(QWebEngineProfile::NoCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);

    bool ok = false;
    const std::string agent = CBrowserRules::BuildUserAgent(
        profile_->httpUserAgent().toStdString(), CBrowserRules::VersionText(QV_VERSION_TEXT), &ok);
    if (ok) profile_->setHttpUserAgent(QString::fromStdString(agent));

    res_ = new CResSchemeHandler(this);
    pseudo_ = new CResSchemeHandler(this);
    profile_->installUrlSchemeHandler("res", res_);
    profile_->installUrlSchemeHandler("mag", pseudo_);
    profile_->installUrlSchemeHandler("frf", pseudo_);
    profile_->installUrlSchemeHandler("save", pseudo_);

    QWebEngineSettings* s = profile_->settings();
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    // The library's pages are local content that must reach other schemes: the dresser's
    // "save:" link and the chat viewer's game pictures are refused by the engine without it.
    // A file page gets it taken away (TWBrowser::Navigate).
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
    if (settings) FollowOptions(*settings);
    InstallShim();

    QWebEngineCookieStore* cookies = profile_->cookieStore();
    connect(cookies, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie& c) {
        if (OnCookie) OnCookie(c.toRawForm(QNetworkCookie::Full), c.domain(), false);
    });
    connect(cookies, &QWebEngineCookieStore::cookieRemoved, this, [this](const QNetworkCookie& c) {
        if (OnCookie) OnCookie(c.toRawForm(QNetworkCookie::Full), c.domain(), true);
    });
    cookies->loadAllCookies();
}

CBrowserProfile::~CBrowserProfile() = default;

QString CBrowserProfile::UserAgent() const { return profile_->httpUserAgent(); }

void CBrowserProfile::ApplyDisplayOptions() {
    TMyRegistry* settings = followed_;
    if (!settings) return;
    QWebEngineSettings* s = profile_->settings();
    s->setAttribute(QWebEngineSettings::AutoLoadImages, settings->showImages != 0);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, settings->showVideos == 0);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, settings->playAnimations != 0);
}

void CBrowserProfile::FollowOptions(TMyRegistry& settings) {
    // Subscribed anew each time: a settings object made where a gone one was has the same
    // address but notices of its own.
    followed_ = &settings;
    displayOptions_ = settings.Notices().Subscribe(
        {"engine/DisplayInlineImages", "engine/DisplayInlineVideos", "engine/Play_Animations"},
        [this](const std::string&) { ApplyDisplayOptions(); });
    ApplyDisplayOptions();
}

void CBrowserProfile::SetEngineCookie(const QByteArray& setCookieLine, const QString& address) {
    const auto list = QNetworkCookie::parseCookies(setCookieLine);
    for (const auto& c : list) profile_->cookieStore()->setCookie(c, QUrl(address));
}

void CBrowserProfile::InstallShim() {
    QString source;
    if (auto path = Resources().FilePath("bridge/external.js")) {
        QFile f(QString::fromStdString(*path));
        if (f.open(QIODevice::ReadOnly)) source = QString::fromUtf8(f.readAll());
    }
    if (source.isEmpty()) return;
    QWebEngineScript script;
    script.setName(QStringLiteral("quovant-external"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    profile_->scripts()->insert(script);
}

}  // namespace qv
