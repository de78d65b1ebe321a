#pragma once
// One client per data folder. The first client takes a lock file in the data folder and
// listens on a local socket; a client started later on the same folder finds the lock, asks
// the running one to bring its window to the front and ends. A lock left by a client that
// died (crash, kill -9) names a process that no longer runs and is taken over.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace qv {

class CInstanceLock : public QObject {
    Q_OBJECT
public:
    enum class Result {
        Owner,       // this process runs on the folder
        HandedOver,  // a running client took the request; this one ends (exit code 0)
        Busy,        // the folder is locked by a live process that did not answer
        Unlocked,    // no lock could be made (a read-only folder); runs without one
    };

    explicit CInstanceLock(const QString& dataFolder, QObject* parent = nullptr);
    ~CInstanceLock() override;

    // Takes the lock or hands over to the client holding it.
    Result Acquire();
    // Called on the main thread when a later client asks for the window, with the activation
    // token the desktop gave that start (empty without one): a Wayland compositor lets a window
    // take the focus only with such a token.
    std::function<void(const QString& activationToken)> OnActivate;

    QString LockFileName() const { return lockName_; }
    QString SocketName() const { return socketName_; }
    // The process holding the lock (after Busy), 0 when unknown.
    qint64 HolderPid() const { return holderPid_; }

    // The request a later client sends and the answer it waits for.
    // A token travels first, on a line "token=<text>", so it has arrived with the request.
    static constexpr const char* kActivate = "activate\n";
    static constexpr const char* kToken = "token=";
    // The request bytes for a token (none: the bare request).
    static QByteArray Request(const QByteArray& activationToken);
    // The token in what a later client sent (empty when it sent none).
    static QString TokenIn(const QByteArray& request);
    static constexpr const char* kDone = "ok\n";

private:
    bool HandOver();
    void Listen();

    QString folder_;
    QString lockName_;
    QString socketName_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
    qint64 holderPid_ = 0;
};

}  // namespace qv
