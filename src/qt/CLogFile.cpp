/*
 * Copies log messages of the qv.* categories into a capped file and passes every message on. The
 * constructor registers the instance in g_current and installs Handle. Handle is static, so it
 * finds the instance through g_current, formats each line with Line and writes it with Append.
 * Append serialises writers with the mutex, opens the file on first use and rotates it when full.
 * The destructor restores the earlier handler before clearing g_current.
 */
#include "qt/CLogFile.h"

#include <QDateTime>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace qv {

namespace {

// Atomic because Qt may call the handler from any thread.
std::atomic<CLogFile*> g_current{nullptr};

const char* TypeName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "error";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

}  // namespace

CLogFile::CLogFile(const QString& path, qint64 maxBytes) : path_(path), maxBytes_(maxBytes), file_(path) {
    g_current.store(this);
    previous_ = qInstallMessageHandler(&CLogFile::Handle);
}

CLogFile::~CLogFile() {
    qInstallMessageHandler(previous_);
    g_current.store(nullptr);
    std::lock_guard lock(lock_);
    file_.close();
}

QByteArray CLogFile::Line(QtMsgType type, const char* category, const QString& message, const QDateTime& when) {
    QString text = message;
    // Line breaks become spaces so each message stays one line in the file.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return when.toUTC().toString(Qt::ISODateWithMs).toUtf8() + ' ' + TypeName(type) + ' ' +
           QByteArray(category ? category : "default") + ": " + text.toUtf8() + '\n';
}

void CLogFile::Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    CLogFile* self = g_current.load();
    // The prefix check takes "qv.proxy" into the file but not "qt.network"; every message still
    // goes on below.
    if (self && context.category && std::strncmp(context.category, "qv.", 3) == 0)
        self->Append(Line(type, context.category, message, QDateTime::currentDateTimeUtc()));
    if (self && self->previous_) {
        self->previous_(type, context, message);
    } else {
        // With no earlier handler, the formatted message goes to standard error here.
        const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
        std::fprintf(stderr, "%s\n", text.constData());
    }
}

bool CLogFile::Open() {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    // Permissions are set on each open, including the fresh file after a rotation.
    file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void CLogFile::Append(const QByteArray& line) {
    std::lock_guard lock(lock_);
    if (!file_.isOpen() && !Open()) return;
    // Past the limit (also a file an earlier run left full) the file moves aside.
    if (file_.size() > 0 && file_.size() + line.size() > maxBytes_) {
        file_.close();
        const QString older = path_ + QStringLiteral(".1");
        // The old copy is removed first because QFile::rename does not overwrite an existing file.
        QFile::remove(older);
        QFile::rename(path_, older);
        // If reopening fails, this line is lost and the next Append tries to open again.
        if (!Open()) return;
    }
    file_.write(line);
    // Flushing each line keeps it on disk even if the program dies right after.
    file_.flush();
}

}  // namespace qv
