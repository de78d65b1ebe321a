/*
 * Talks to the notification service over D-Bus. Notify sends each notice asynchronously and
 * records the id the service returns in ours_, so that signals about other programs' notices are
 * ignored. The first Notify also asks GetCapabilities once, and its answer sets markup_ for the
 * bodies that follow. The ActivationToken signal stores a token for one of our notices, and the
 * next ActionInvoked for one of ours takes that token and passes it to OnOpen.
 */
#include "qt/CDesktopNotifications.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>
#include <utility>

#include "qt/CBusService.h"

namespace qv {

namespace {

QString Name() { return QString::fromLatin1(CDesktopNotifications::kService); }
QString Path() { return QString::fromLatin1(CDesktopNotifications::kPath); }

}  // namespace

CDesktopNotifications::CDesktopNotifications(const QString& appName, const QString& desktopId,
                                             const QDBusConnection& bus, QObject* parent)
    : QObject(parent), appName_(appName), desktopId_(desktopId), bus_(bus) {
    // Without a connected bus, no signals are subscribed and Notify sends nothing.
    if (!bus_.isConnected()) return;
    bus_.connect(Name(), Path(), Name(), QStringLiteral("ActionInvoked"), this, SLOT(ActionInvoked(uint, QString)));
    bus_.connect(Name(), Path(), Name(), QStringLiteral("ActivationToken"), this, SLOT(ActivationToken(uint, QString)));
}

bool CDesktopNotifications::Available() const { return CBusService::Reachable(bus_, Name()); }

void CDesktopNotifications::Notify(const QString& summary, const QString& body) {
    if (!bus_.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(Name(), Path(), Name(), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), desktopId_);
    // An urgency byte of 1 is the specification's normal level.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    // A service that reads markup would take a "<" of a chat line for a tag.
    const QString text = markup_ ? body.toHtmlEscaped() : body;
    // Arguments follow the order of the Notify method: app name, replaces-id 0 for a new notice,
    // icon name, summary, body, actions as key/label pairs, hints, and an expiry of -1 for the
    // service's default.
    call << appName_ << uint(0) << desktopId_ << summary << text
         << QStringList{QString::fromLatin1(kOpenAction), QStringLiteral("Открыть")} << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        // The id is known only once the reply arrives. An action on the notice before then is not
        // recognised as ours.
        if (reply.isValid()) ours_.insert(reply.value());
        w->deleteLater();
    });
    // Whether later bodies may carry markup (asked once, answered before the player reads).
    if (!askedCaps_) {
        askedCaps_ = true;
        auto* caps = new QDBusPendingCallWatcher(
            bus_.asyncCall(QDBusMessage::createMethodCall(Name(), Path(), Name(), QStringLiteral("GetCapabilities"))), this);
        connect(caps, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            const QDBusPendingReply<QStringList> reply = *w;
            // A failed reply leaves markup_ false, so later bodies go unescaped.
            if (reply.isValid()) markup_ = reply.value().contains(QStringLiteral("body-markup"));
            w->deleteLater();
        });
    }
}

void CDesktopNotifications::ActivationToken(uint id, const QString& token) {
    // Tokens for notices of other programs are not kept.
    if (ours_.contains(id)) token_ = token;
}

void CDesktopNotifications::ActionInvoked(uint id, const QString& action) {
    if (!ours_.contains(id)) return;
    // Any action on a notice of ours consumes the token, so a token serves at most one open.
    const QString token = std::exchange(token_, QString());
    if (action == QLatin1String(kOpenAction) && OnOpen) OnOpen(token);
}

}  // namespace qv
