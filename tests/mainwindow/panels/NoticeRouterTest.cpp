// Notices reach the desktop's notification service when one answers on the session bus, with
// the program's icon, desktop entry and the action "Открыть"; the program's own pop-up shows
// only where no service answers. A private session bus (dbus-daemon) carries a small stand-in
// service that records each Notify call and can send the service's signals back.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>

#include "core/ManualEventLoop.h"
#include "mainwindow/panels/CNoticeRouter.h"
#include "mainwindow/panels/TreminderFrm.h"
#include "qt/CDesktopNotifications.h"
#include "common/PrivateSessionBus.h"
#include "common/TestRegistry.h"

namespace qv {

namespace {

// org.freedesktop.Notifications as far as the client uses it.
class FakeNotificationService : public QDBusVirtualObject {
public:
    struct Call {
        QString app, icon, summary, body;
        QStringList actions;
        QVariantMap hints;
        uint id = 0;
    };
    std::vector<Call> calls;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Any other interface is refused. Only Notify and GetCapabilities are answered; every
        // other member also returns false.
        if (message.interface() != QLatin1String(CDesktopNotifications::kService)) return false;
        if (message.member() == QLatin1String("Notify")) {
            const QVariantList a = message.arguments();
            // Notify takes eight arguments: app name, replaced id, icon, summary, body, actions,
            // hints and timeout. Only the replaced id and the timeout go unrecorded.
            if (a.size() != 8) return false;
            // Ids start at 100 and rise by one per recorded call, so the first notice gets 100.
            // That keeps it apart from the id 7 used later for a notice the client never sent.
            Call c{a[0].toString(), a[2].toString(), a[3].toString(), a[4].toString(), a[5].toStringList(),
                   qdbus_cast<QVariantMap>(a[6]), static_cast<uint>(100 + calls.size())};
            calls.push_back(c);
            // The reply carries the id, which lets the client match later ActionInvoked and
            // ActivationToken signals to its own notice.
            connection.send(message.createReply(QVariant::fromValue(c.id)));
            return true;
        }
        if (message.member() == QLatin1String("GetCapabilities")) {
            // The capabilities list includes "actions", so a client that checks it may offer its
            // "default" action.
            connection.send(message.createReply(QStringList{QStringLiteral("actions"), QStringLiteral("body")}));
            return true;
        }
        return false;
    }
};

}  // namespace

class NoticeRouterTest : public QObject {
    Q_OBJECT

    test::PrivateSessionBus bus_;
    // One recorder serves both test functions, so its calls accumulate; the later test counts
    // relative to what is already there.
    FakeNotificationService service_;

    // Two differently named connections on the same private bus make the service and the client
    // separate peers, so messages really cross the bus.
    QDBusConnection ServiceSide() { return bus_.Connection(QStringLiteral("fake-service")); }
    QDBusConnection ClientSide() { return bus_.Connection(QStringLiteral("client")); }

    // Emits a signal from the service side on the notification path and interface, as the desktop
    // service would.
    void Signal(const char* member, const QVariantList& args) {
        QDBusMessage s = QDBusMessage::createSignal(QString::fromLatin1(CDesktopNotifications::kPath),
                                                    QString::fromLatin1(CDesktopNotifications::kService),
                                                    QString::fromLatin1(member));
        s.setArguments(args);
        QVERIFY(ServiceSide().send(s));
    }

private slots:
    void initTestCase() {
        QString why;
        // A bus that cannot start because its daemon is missing skips the whole class; any other
        // start failure fails it.
        if (!bus_.Start(&why)) {
            if (why.contains(QLatin1String("not installed"))) QSKIP(qPrintable(why));
            QFAIL(qPrintable(why));
        }
        QVERIFY(ServiceSide().isConnected());
        QVERIFY(ClientSide().isConnected());
    }

    void noticesGoToTheServiceAndItsActionBringsTheClientBack() {
        // The object is registered before the name, so the service can answer as soon as the name
        // appears.
        QVERIFY(ServiceSide().registerVirtualObject(QString::fromLatin1(CDesktopNotifications::kPath), &service_));
        QVERIFY(ServiceSide().registerService(QString::fromLatin1(CDesktopNotifications::kService)));
        ManualEventLoop loop;
        TreminderFrm popup(&loop);
        QWidget window;
        CDesktopNotifications desktop(QStringLiteral("Quovant"), QStringLiteral("example.quovant.Quovant"), ClientSide());
        QString opened = QStringLiteral("(not opened)");
        desktop.OnOpen = [&](const QString& token) { opened = token; };
        CNoticeRouter router(window, popup, &desktop);
        // ToDesktop is true only because the service name is now owned on the bus.
        QVERIFY(router.ToDesktop());

        router.ShowNotice("Получено сообщение от:\r\nСова\r\nжду у ворот");
        QVERIFY(QTest::qWaitFor([&] { return service_.calls.size() == 1; }, 5000));
        const auto& call = service_.calls[0];
        QCOMPARE(call.app, QStringLiteral("Quovant"));
        QCOMPARE(call.icon, QStringLiteral("example.quovant.Quovant"));
        QCOMPARE(call.summary, QStringLiteral("Событие БК!!!"));
        QCOMPARE(call.body, QStringLiteral("Получено сообщение от:\nСова\nжду у ворот"));
        QCOMPARE(call.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Открыть")}));
        QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("example.quovant.Quovant"));
        QVERIFY(!popup.isVisible());
        // Once a notice goes to the desktop, the pop-up neither shows nor records it.
        QVERIFY(popup.Shown().empty());

        // Another program's notice is none of ours; ours brings the client forward with the
        // token the service handed out for it.
        Signal("ActionInvoked", {QVariant::fromValue(uint(7)), QStringLiteral("default")});
        // The 200 ms wait gives the foreign id 7 time to arrive and be ignored before the check.
        QTest::qWait(200);
        QCOMPARE(opened, QStringLiteral("(not opened)"));
        // The token is sent before the action, so the client already holds it when ActionInvoked
        // for the same id arrives and passes it to OnOpen.
        Signal("ActivationToken", {QVariant::fromValue(call.id), QStringLiteral("wayland-token-1")});
        Signal("ActionInvoked", {QVariant::fromValue(call.id), QStringLiteral("default")});
        QVERIFY(QTest::qWaitFor([&] { return opened != QLatin1String("(not opened)"); }, 5000));
        QCOMPARE(opened, QStringLiteral("wayland-token-1"));

        // Releasing the name and object leaves the bus with no notification service for the next
        // test function, which runs after this one in declaration order.
        QVERIFY(ServiceSide().unregisterService(QString::fromLatin1(CDesktopNotifications::kService)));
        ServiceSide().unregisterObject(QString::fromLatin1(CDesktopNotifications::kPath));
    }

    // No service on the bus (and none the bus could start): the own pop-up shows the notice.
    void withoutAServiceThePopupShows() {
        ManualEventLoop loop;
        TreminderFrm popup(&loop);
        QWidget window;
        CDesktopNotifications desktop(QStringLiteral("Quovant"), QStringLiteral("example.quovant.Quovant"), ClientSide());
        CNoticeRouter router(window, popup, &desktop);
        // With the name released, the router reports that notices stay local.
        QVERIFY(!router.ToDesktop());
        const size_t before = service_.calls.size();
        router.ShowNotice("Восстановление жизни\r\nзакончено");
        QCOMPARE(popup.Shown().size(), 1u);
        QVERIFY(popup.isVisible());
        // The wait gives a wrongly routed Notify time to reach the recorder; the count must stay
        // unchanged.
        QTest::qWait(200);
        QCOMPARE(service_.calls.size(), before);

        // No bus at all.
        TreminderFrm second(&loop);
        // A null desktop client sends every notice straight to the pop-up.
        CNoticeRouter bare(window, second, nullptr);
        bare.ShowNotice("x");
        QCOMPARE(second.Shown().size(), 1u);
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::NoticeRouterTest)

#include "NoticeRouterTest.moc"
