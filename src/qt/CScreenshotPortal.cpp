/*
 * Takes a screenshot through the desktop portal over D-Bus. Take subscribes to the Response signal
 * on the request path the portal will use, makes the Screenshot call asynchronously and waits in a
 * local event loop. The loop ends when Response records the code and file URI, when the call
 * fails, or when the timeout passes. The outcome is read from the fields Response filled: code 0
 * with a local file gives the image, and anything else gives a null image and a reason.
 */
#include "qt/CScreenshotPortal.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

#include "qt/CBusService.h"

namespace qv {

CScreenshotPortal::CScreenshotPortal(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {}

bool CScreenshotPortal::Available() const { return CBusService::Reachable(bus_, QString::fromLatin1(kService)); }

QString CScreenshotPortal::RequestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName;
    // e.g. ":1.42" with token "quovant7" gives
    // /org/freedesktop/portal/desktop/request/1_42/quovant7.
    if (sender.startsWith(QLatin1Char(':'))) sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QString::fromLatin1(kPath) + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

void CScreenshotPortal::Response(uint code, const QVariantMap& results) {
    // answered_ tells Take that the signal came, as opposed to the wait ending on the timeout.
    answered_ = true;
    code_ = code;
    uri_ = results.value(QStringLiteral("uri")).toString();
    // wait_ is set only while Take waits, so a signal at any other time only updates the fields.
    if (wait_) wait_->quit();
}

QImage CScreenshotPortal::Take(int timeoutMs, QString* reason) {
    auto fail = [reason](const QString& why) {
        if (reason) *reason = why;
        return QImage();
    };
    if (!bus_.isConnected()) return fail(QStringLiteral("Снимок экрана невозможен: нет связи с рабочим столом (D-Bus)."));
    answered_ = false;
    // Reset so that fields from a previous Take do not carry into this one.
    code_ = 2;
    uri_.clear();
    // A random token gives this request an object path different from earlier ones.
    const QString token = QStringLiteral("quovant%1").arg(QRandomGenerator::global()->generate());
    const QString service = QString::fromLatin1(kService), requestInterface = QString::fromLatin1(kRequestInterface);
    // Listened to before the call, so that an answer sent at once is not missed.
    QString path = RequestPath(bus_.baseService(), token);
    bus_.connect(service, path, requestInterface, QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                                       QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    // Not interactive: the whole screen is asked for, without a dialog for picking an area.
    options.insert(QStringLiteral("interactive"), false);
    options.insert(QStringLiteral("modal"), true);
    // The first argument is the parent window identifier, left empty.
    call << QString() << options;
    // Asked without blocking: the desktop's question (and, in tests, the portal itself) needs
    // the events to run meanwhile.
    QString error;
    QEventLoop wait;
    // Quits the loop after timeoutMs at the latest; the timer is tied to wait, so it does not fire
    // after Take returns.
    QTimer::singleShot(timeoutMs, &wait, &QEventLoop::quit);
    // The watcher is owned by wait, so it is freed when Take returns.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, timeoutMs), &wait);
    connect(watcher, &QDBusPendingCallWatcher::finished, &wait, [&](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QDBusObjectPath> handle = *w;
        if (handle.isError()) {
            error = handle.error().message();
            wait.quit();
        } else if (handle.value().path() != path) {
            // An older portal names the request object itself.
            bus_.disconnect(service, path, requestInterface, QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
            path = handle.value().path();
            bus_.connect(service, path, requestInterface, QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
        }
    });
    wait_ = &wait;
    wait.exec();
    wait_ = nullptr;
    // Unsubscribed on every outcome, using path as the reply handler may have replaced it.
    bus_.disconnect(service, path, requestInterface, QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
    if (!error.isEmpty()) return fail(QStringLiteral("Снимок экрана невозможен: рабочий стол не выполнил запрос (%1).").arg(error));
    if (!answered_) return fail(QStringLiteral("Снимок экрана невозможен: рабочий стол не ответил."));
    // Code 1 is the player's refusal; any other non-zero code is taken as the desktop not allowing
    // it.
    if (code_ == 1) return fail(QStringLiteral("Снимок экрана отменён."));
    if (code_ != 0) return fail(QStringLiteral("Снимок экрана невозможен: рабочий стол не разрешил его."));
    const QUrl url(uri_);
    // Only a file on this machine is read; the portal writes one.
    if (!url.isLocalFile()) return fail(QStringLiteral("Снимок экрана невозможен: рабочий стол не передал файл."));
    QImage picture(url.toLocalFile());
    if (picture.isNull()) return fail(QStringLiteral("Снимок экрана невозможен: файл снимка не читается."));
    return picture;
}

}  // namespace qv
