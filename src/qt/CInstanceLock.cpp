#include "qt/CInstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include "core/AppFolders.h"

namespace qv {

namespace {

// Longest path a local socket can have (sun_path holds 108 bytes with its terminator).
constexpr int kMaxSocketPath = 100;

QString SocketNameFor(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(20);
    const QString hashed = QStringLiteral("quovant-") + QString::fromLatin1(hash);
    // The user's runtime folder holds per-session files such as this socket; a data folder named
    // by QUOVANT_HOME keeps it inside, as everything else.
    const UserFolders folders = UserFoldersFor(folder.toStdString());
    if (!folders.oneFolder && folders.socketFolder != folders.data &&
        QFileInfo(QString::fromStdString(folders.socketFolder)).isDir())
        return QDir(QString::fromStdString(folders.socketFolder)).filePath(hashed);
    const QString inFolder = QDir(folder).filePath(QStringLiteral(".instance"));
    if (inFolder.toUtf8().size() <= kMaxSocketPath) return inFolder;
    // A deep folder: a name made from the folder's path in the user's runtime folder (private to
    // the user), else in the temporary folder with access for the user only.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir()) runtime = QDir::tempPath();
    return QDir(runtime).filePath(hashed);
}

}  // namespace

CInstanceLock::CInstanceLock(const QString& dataFolder, QObject* parent)
    : QObject(parent),
      folder_(dataFolder),
      lockName_(QDir(dataFolder).filePath(QStringLiteral("quovant.lock"))),
      socketName_(SocketNameFor(dataFolder)),
      lock_(lockName_) {
    // A lock is stale only when its process is gone: a client may run for days.
    lock_.setStaleLockTime(0);
}

CInstanceLock::~CInstanceLock() {
    if (server_) server_->close();
    if (lock_.isLocked()) lock_.unlock();
}

CInstanceLock::Result CInstanceLock::Acquire() {
    MakePrivateFolder(folder_.toStdString());
    // A client that is just starting may hold the lock before it listens: a few tries.
    QElapsedTimer clock;
    clock.start();
    while (true) {
        if (lock_.tryLock(0)) {
            Listen();
            return Result::Owner;
        }
        if (lock_.error() != QLockFile::LockFailedError) return Result::Unlocked;
        if (HandOver()) return Result::HandedOver;
        if (clock.elapsed() > 10000) break;
        QThread::msleep(200);
    }
    QString host, app;
    if (!lock_.getLockInfo(&holderPid_, &host, &app)) holderPid_ = 0;
    return Result::Busy;
}

QByteArray CInstanceLock::Request(const QByteArray& activationToken) {
    QByteArray token = activationToken;
    token.replace('\n', "").replace('\r', "");
    return token.isEmpty() ? QByteArray(kActivate) : kToken + token + '\n' + kActivate;
}

QString CInstanceLock::TokenIn(const QByteArray& request) {
    for (const QByteArray& line : request.split('\n'))
        if (line.startsWith(kToken)) return QString::fromUtf8(line.mid(static_cast<int>(qstrlen(kToken))));
    return {};
}

bool CInstanceLock::HandOver() {
    QLocalSocket socket;
    socket.connectToServer(socketName_);
    if (!socket.waitForConnected(2000)) return false;
    socket.write(Request(qgetenv("XDG_ACTIVATION_TOKEN")));
    if (!socket.waitForBytesWritten(2000)) return false;
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (!answer.contains('\n') && clock.elapsed() < 5000) {
        if (!socket.waitForReadyRead(500) && socket.state() != QLocalSocket::ConnectedState) break;
        answer += socket.readAll();
    }
    return answer == kDone;
}

void CInstanceLock::Listen() {
    // The lock is ours, so a socket file left under the name belongs to a dead client.
    QLocalServer::removeServer(socketName_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketName_)) return;  // later clients then end as Busy
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (client->property("qvAnswered").toBool()) return;
                const QByteArray request = client->property("qvRequest").toByteArray() + client->readAll().left(4096);
                client->setProperty("qvRequest", request);
                if (!request.contains(kActivate)) {
                    if (request.size() > 8192) client->abort();  // not a client of ours
                    return;
                }
                client->setProperty("qvAnswered", true);
                client->write(kDone);
                client->flush();
                // Out of the socket's handler: raising may ask the program password modally.
                QTimer::singleShot(0, this, [this, token = TokenIn(request)] {
                    if (OnActivate) OnActivate(token);
                });
            });
        }
    });
}

}  // namespace qv
