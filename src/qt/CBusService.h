#pragma once
// Whether a desktop service can be reached on a bus: it runs, or the bus starts it on demand.

#include <QDBusConnection>
#include <QString>

namespace qv {

class CBusService {
public:
    static bool Reachable(const QDBusConnection& bus, const QString& name);
};

}  // namespace qv
