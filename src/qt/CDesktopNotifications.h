#pragma once
// The desktop's notification service (org.freedesktop.Notifications on the session bus): a
// notice goes there with the program's icon and desktop entry and an action "Открыть" that
// brings the client forward. Calls are asynchronous, so a slow or hanging service never holds
// the window.

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

namespace qv {

class CDesktopNotifications : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kOpenAction = "default";

    // desktopId: the desktop entry's name without ".desktop", also the icon's name.
    CDesktopNotifications(const QString& appName, const QString& desktopId,
                          const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Whether a notification service runs on the bus (or the bus can start one).
    bool Available() const;
    // Sends one notice; the body's lines are separated by "\n".
    void Notify(const QString& summary, const QString& body);

    // The player chose "Открыть" on one of our notices; the token (empty when the service
    // sends none) lets a Wayland compositor give the window the focus.
    std::function<void(const QString& activationToken)> OnOpen;

private slots:
    void ActionInvoked(uint id, const QString& action);
    void ActivationToken(uint id, const QString& token);

private:
    QString appName_;
    QString desktopId_;
    QDBusConnection bus_;
    QSet<uint> ours_;
    QString token_;
    bool markup_ = false;
    bool askedCaps_ = false;
};

}  // namespace qv
