#pragma once
// A session bus of the test's own (dbus-daemon with no service files), so that no desktop
// service installed on the machine can answer or be started by it. Stand-in services and the
// client side each connect to it under a name of their own.

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <QTest>

namespace qv::test {

class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    ~PrivateSessionBus() {
        for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }

    // Starts the daemon; false with the reason when it cannot (dbus-daemon missing included).
    bool Start(QString* why) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty()) return Fail(why, QStringLiteral("dbus-daemon is not installed (Debian package dbus)"));
        if (!config_.open()) return Fail(why, QStringLiteral("no room for the bus's configuration"));
        config_.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                      "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                      "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>"
                      "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                      "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config_.flush();
        daemon_.start(program, {QStringLiteral("--config-file=") + config_.fileName(), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address")});
        if (!daemon_.waitForStarted(5000)) return Fail(why, QStringLiteral("dbus-daemon did not start"));
        if (!QTest::qWaitFor([&] { return daemon_.canReadLine(); }, 10000))
            return Fail(why, QStringLiteral("dbus-daemon printed no address"));
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        return !address_.isEmpty() || Fail(why, QStringLiteral("dbus-daemon printed an empty address"));
    }

    // A connection to this bus under the given name (made at the first call).
    QDBusConnection Connection(const QString& name) {
        if (!names_.contains(name)) {
            names_ << name;
            return QDBusConnection::connectToBus(address_, name);
        }
        return QDBusConnection(name);
    }

private:
    static bool Fail(QString* why, const QString& text) {
        if (why) *why = text;
        return false;
    }

    QTemporaryFile config_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

}  // namespace qv::test
