/*
 * A bus name counts as reachable when it is already owned on the connected bus, or when the bus
 * daemon lists it among the names it can activate.
 */
#include "qt/CBusService.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QStringList>

namespace qv {

bool CBusService::Reachable(const QDBusConnection& bus, const QString& name) {
    if (!bus.isConnected()) return false;
    QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon) return false;
    if (daemon->isServiceRegistered(name).value()) return true;
    const QDBusReply<QStringList> startable = daemon->call(QStringLiteral("ListActivatableNames"));
    // If the ListActivatableNames call fails, the name counts as unreachable.
    return startable.isValid() && startable.value().contains(name);
}

}  // namespace qv
