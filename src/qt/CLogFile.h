#pragma once
// The log file a player can send: every line of the program's categories (qv.*) that Qt's
// logging lets through is appended to <data folder>/quovant.log besides going where it went
// before (the error output). By default those are the warnings and errors; QT_LOGGING_RULES
// adds more (see qt/LogCategories.h). The file is private to the user and capped: past the
// limit it becomes quovant.log.1 (replacing the one before) and a new file starts, so at most
// twice the limit stays on disk.

#include <QFile>
#include <QString>
#include <QtGlobal>
#include <mutex>

namespace qv {

class CLogFile {
public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    // Installs the message handler; the destructor puts the one before back.
    explicit CLogFile(const QString& path, qint64 maxBytes = kMaxBytes);
    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // "2026-01-31T12:00:00.123Z warning qv.proxy: text" (UTC, one line: line breaks in the
    // text become spaces).
    static QByteArray Line(QtMsgType type, const char* category, const QString& message, const QDateTime& when);

    const QString& Path() const { return path_; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    bool Open();
    void Append(const QByteArray& line);

    QString path_;
    qint64 maxBytes_;
    std::mutex lock_;
    QFile file_;
    QtMessageHandler previous_ = nullptr;
};

}  // namespace qv
