#include "browser/CInterception.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QNetworkCookie>
#include <QNetworkProxy>
#include <QPointer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include <vantwire.h>

#include "browser/CBrowserProfile.h"
#include "core/Deployment.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "qt/CQtMainThreadPoster.h"
#include "model/CBKUser.h"
#include "model/COnlineUsers.h"
#include "core/net/CCookieStore.h"
#include "pages/Cache.h"
#include "core/net/HttpSession.h"
#include "pages/PageEffectsApply.h"
#include "pages/PageHandler.h"

namespace qv {

namespace {

HttpCookie FromEngine(const QNetworkCookie& c) {
    HttpCookie h;
    h.domain = c.domain().toStdString();
    h.path = c.path().isEmpty() ? std::string("/") : c.path().toStdString();
    h.name = c.name().toStdString();
    h.value = c.value().toStdString();
    h.expires = c.isSessionCookie() ? 0 : c.expirationDate().toSecsSinceEpoch();
    h.includeSubdomains = c.domain().startsWith('.');
    h.secure = c.isSecure();
    h.httpOnly = c.isHttpOnly();
    return h;
}

QNetworkCookie ToEngine(const HttpCookie& h) {
    QNetworkCookie c(QByteArray::fromStdString(h.name), QByteArray::fromStdString(h.value));
    c.setDomain(QString::fromStdString(h.domain));
    c.setPath(QString::fromStdString(h.path));
    if (h.expires > 0) c.setExpirationDate(QDateTime::fromSecsSinceEpoch(h.expires));
    c.setSecure(h.secure);
    c.setHttpOnly(h.httpOnly);
    return c;
}

QUrl OriginOf(const HttpCookie& h) {
    std::string host = h.domain;
    while (!host.empty() && host.front() == '.') host.erase(host.begin());
    return QUrl(QString::fromStdString(std::string(h.secure ? "https://" : "http://") + host + "/"));
}

// Resolve overrides: settings/Resolve/item host= port= address= (the demo site and tests map
// the game's host names onto a local server this way).
void ApplyResolveOverrides(TQV& data) {
    pugi::xml_node settings = data.usersDocument.root.child("settings");
    for (pugi::xml_node item : settings.child("Resolve").children("item")) {
        const std::string host = item.attribute("host").value();
        const int port = item.attribute("port").as_int(80);
        const std::string address = item.attribute("address").value();
        if (!host.empty() && !address.empty()) QV_SetResolveOverride(host.c_str(), port, address.c_str());
    }
}

// QUOVANT_RESOLVE="HOST:PORT:ADDRESS:ADDRPORT,...": the run script's route to the demo site.
// The library maps a host:port onto another address on the same port only, so entries with a
// wildcard host or another port are left to QUOVANT_PROXY.
void ApplyEnvironmentRoutes() {
    const QByteArray resolve = qgetenv("QUOVANT_RESOLVE");
    for (const QByteArray& entry : resolve.split(',')) {
        const QList<QByteArray> f = entry.trimmed().split(':');
        if (f.size() != 4 || f[0].isEmpty() || f[0].startsWith('*') || f[1] != f[3]) continue;
        QV_SetResolveOverride(f[0].constData(), f[1].toInt(), f[2].constData());
    }
    const QByteArray proxy = qgetenv("QUOVANT_PROXY").trimmed();
    const int colon = proxy.lastIndexOf(':');
    if (colon > 0) {
        QV_SetUpstreamProxy(proxy.left(colon).constData(), proxy.mid(colon + 1).toInt());
        HttpSession::Open().SetProxy(true, proxy.left(colon).toStdString(), proxy.mid(colon + 1).toInt());
    }
}

// The running proxy and the client's own requests follow the proxy and cache options.
std::vector<COptionNotices::Subscription>& OptionSubscriptions() {
    static std::vector<COptionNotices::Subscription> subscriptions;
    return subscriptions;
}

void SubscribeToOptions(TMyRegistry& settings, TQV& data) {
    auto& subscriptions = OptionSubscriptions();
    subscriptions.clear();
    subscriptions.push_back(settings.Notices().Subscribe(
        {"Proxy/host", "Proxy/port", "Proxy/enabled"}, [&settings](const std::string& name) {
            // A route set outside the settings (the demo site's) stays until the proxy is
            // switched, or changed while on.
            if (!settings.proxyEnabled && name != "Proxy/enabled") return;
            if (settings.proxyEnabled)
                QV_SetUpstreamProxy(settings.proxyHost.c_str(), settings.proxyPort);
            else
                QV_SetUpstreamProxy(nullptr, 0);
            HttpSession::Open().ApplySettings(settings);
        }));
    subscriptions.push_back(
        settings.Notices().Subscribe({"cache/dir", "cache/enabled"},
                                     [&settings, &data](const std::string&) { ApplyCacheSettings(settings, data); }));
    subscriptions.push_back(settings.Notices().Subscribe(
        {"OnlineList/sortEnabled"}, [&settings, &data](const std::string&) {
            ProgramOnlineUsers()->ReloadSettings(settings, data.usersDocument.root);
        }));
}

}  // namespace

int CInterception::Start(TMyRegistry& settings, TQV& data) {
    const Deployment& d = Hosts();
    QV_SetGameHosts(d.domainSuffix1.c_str(), d.domainSuffix2.c_str(), d.forumHost.c_str());
    ApplyResolveOverrides(data);
    SetPageEffectsPoster(&CQtMainThreadPoster::Instance(), [&data] { return data.currentUser; });
    // The client's own requests: the same upstream proxy, the user interface kept running
    // while a synchronous request waits, short info fetched by download workers.
    HttpSession& http = HttpSession::Open();
    http.ApplySettings(settings);
    http.SetPumpHook([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    CBKUser::SetShortInfoFetch(CBKUser::WorkerFetch(CQtMainThreadPoster::Instance()));
    InstallProgramOnlineList();
    ProgramOnlineUsers()->ReloadSettings(settings, data.usersDocument.root);
    InstallProgramPageHandler(settings, data);
    StartInterception(settings, data);
    SubscribeToOptions(settings, data);
    ApplyEnvironmentRoutes();
    const int port = QV_GetListenPort();
    // Every engine request goes through the library; this must be set before any page
    // exists. (Loopback addresses bypass it, so game hosts are always used by name.)
    if (port > 0) QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                                                   static_cast<quint16>(port)));
    return port;
}

void CInterception::ShareCookies() {
    CBrowserProfile& profile = CBrowserProfile::Instance();
    CCookieStore& store = HttpSession::Open().Cookies();
    profile.OnCookie = [&store](const QByteArray& line, const QString&, bool removed) {
        for (const QNetworkCookie& c : QNetworkCookie::parseCookies(line)) {
            const HttpCookie h = FromEngine(c);
            if (removed)
                store.Remove(h.domain, h.path, h.name);
            else
                store.Set(h);
        }
    };
    QPointer<QWebEngineCookieStore> engine = profile.Profile()->cookieStore();
    store.SetChangeHandler([engine](const HttpCookie& cookie, bool removed) {
        CQtMainThreadPoster::Instance().Post([engine, cookie, removed] {
            if (!engine) return;
            if (removed)
                engine->deleteCookie(ToEngine(cookie), OriginOf(cookie));
            else
                engine->setCookie(ToEngine(cookie), OriginOf(cookie));
        });
    });
}

void CInterception::Stop() {
    if (HttpSession* session = HttpSession::Current()) session->Cookies().SetChangeHandler({});
    OptionSubscriptions().clear();
    StopInterception();
}

void CInterception::RemoveImageEverywhere(const QString& address) {
    const std::u16string text = address.toStdU16String();
    QV_RemoveFromCache(text.c_str());
}

}  // namespace qv

namespace qv {

QString CInterception::ClearGameCookies() {
    // The engine deletes a cookie only when name, domain, path and value all match, so the
    // cookies to delete are taken as they are from the store that mirrors the engine's.
    QWebEngineCookieStore* engine = CBrowserProfile::Instance().Profile()->cookieStore();
    const std::vector<std::string> domains = GameDomainSuffixes();
    int removed = 0;
    if (HttpSession* session = HttpSession::Current()) {
        CCookieStore& store = session->Cookies();
        for (const HttpCookie& cookie : store.All()) {
            if (!IsGameCookieDomain(cookie.domain, domains)) continue;
            engine->deleteCookie(ToEngine(cookie), OriginOf(cookie));
            store.Remove(cookie.domain, cookie.path, cookie.name);
            ++removed;
        }
    }
    // Cookies the mirror may not hold yet (set a moment ago): expired for the main and city
    // hosts, for the hosts themselves and for their whole domain.
    for (const auto& [address, text] : GameCookieClearList(GameCookieHosts())) {
        const QUrl url(QString::fromStdString(address) + QLatin1Char('/'));
        for (QNetworkCookie c : QNetworkCookie::parseCookies(QByteArray::fromStdString(text))) {
            c.setDomain(url.host());
            engine->setCookie(c, url);
            for (const std::string& suffix : domains) {
                if (!IsGameCookieDomain(url.host().toStdString(), {suffix})) continue;
                c.setDomain(QString::fromStdString(suffix));
                engine->setCookie(c, url);
            }
        }
    }
    return removed > 0 ? QStringLiteral("Куки игры удалены (%1). Чтобы играть дальше, войдите в игру снова.").arg(removed)
                       : QStringLiteral("Куки игры не найдены: удалять нечего.");
}

QString CInterception::ClearBrowserCache() {
    // Only the engine's cache folder: cookies and site storage live in the profile's storage
    // folder beside it and stay, so the player stays logged in.
    QWebEngineProfile* profile = CBrowserProfile::Instance().Profile();
    const QString folder = profile->cachePath();
    int files = 0;
    if (!folder.isEmpty() && folder != profile->persistentStoragePath()) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (it.fileName().startsWith(QStringLiteral("Cookies"))) continue;
            if (QFile::remove(path)) ++files;
        }
    }
    profile->clearHttpCache();
    return QStringLiteral("Удалено %1 файлов с кэша.").arg(files);
}

QString CInterception::ClearImageCacheFolder(const QString& folder) {
    const CacheClearResult result = qv::ClearImageCacheFolder(folder.toStdString());
    QString text = QString::fromUtf8(result.Message().c_str());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace qv
