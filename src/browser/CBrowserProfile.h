#pragma once
// The one engine profile that every browser of the program shares: the injected `external`
// shim, the URL schemes, the user agent, the display options and the engine's cookie store.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/COptionNotices.h"

class QWebEngineProfile;

namespace qv {

class CResSchemeHandler;
class TMyRegistry;

class CBrowserProfile : public QObject {
    Q_OBJECT
public:
    // Registers res (a local scheme), mag, frf and save with the engine. Must run before the application object.
    static void RegisterSchemes();

    // The shared profile. Open makes it (once) with its storage below the settings' program
    // folder and follows their display options; Instance makes one without settings (storage
    // in a scratch folder) when none was opened.
    static CBrowserProfile& Open(TMyRegistry& settings);
    static CBrowserProfile& Instance();
    // Frees the profile (after every browser is gone); not within the engine's first second.
    static void Shutdown();

    QWebEngineProfile* Profile() const { return profile_; }

    // The user agent the engine sends (built once from the engine's own text).
    QString UserAgent() const;
    // Applies the four display options of the settings (images, videos, sounds, animations).
    void ApplyDisplayOptions();
    // The display options of these settings apply at once from now on (every browser asks
    // this when made; the program has one settings object, a test may make another).
    void FollowOptions(TMyRegistry& settings);

    // The marker of a bridge call in prompt().
    static const QString& BridgeMarker();

    // Called for every cookie the engine stores or drops: (domain, path, name=value text
    // as a Set-Cookie line, removed). Used to keep the HTTP helpers' cookie store in step.
    std::function<void(const QByteArray& setCookieLine, const QString& host, bool removed)> OnCookie;
    // Stores a cookie into the engine (Set-Cookie text) for an address.
    void SetEngineCookie(const QByteArray& setCookieLine, const QString& address);

private:
    explicit CBrowserProfile(TMyRegistry* settings);
    ~CBrowserProfile() override;
    void InstallShim();

    QWebEngineProfile* profile_ = nullptr;
    CResSchemeHandler* res_ = nullptr;
    CResSchemeHandler* pseudo_ = nullptr;
    // The display options apply to every page at once.
    COptionNotices::Subscription displayOptions_;
    TMyRegistry* followed_ = nullptr;
    QElapsedTimer started_;  // since the engine was started for this profile
};

}  // namespace qv
