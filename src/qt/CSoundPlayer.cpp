/*
 * Plays alert sounds through one of three back ends chosen at construction. With Qt Multimedia
 * built in and its media elements present, a QMediaPlayer plays them. Otherwise paplay or aplay,
 * found on the PATH, is started detached, and with neither there is no player. Play checks the
 * file first and records it in current_, so errors the media player signals later are reported
 * against that file. Report and ReportNoPlayer pass each problem to onProblem once, keeping a set
 * of reported paths and a flag for the no-player case.
 */
#include "qt/CSoundPlayer.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>

#ifdef QV_HAVE_QT_MULTIMEDIA
#include <QAudioOutput>
#include <QMediaPlayer>
#endif

#include "core/Cp1251.h"
#include "qt/CMediaElementProbe.h"
#include "core/MessageBoxes.h"

namespace qv {

CSoundPlayer::CSoundPlayer(QObject* parent) : QObject(parent) {
    // Default: a warning box through the core; callers may replace it.
    onProblem = [](const QString& message) { ShowWarning(message.toStdString()); };
#ifdef QV_HAVE_QT_MULTIMEDIA
    // When elements are missing, missingElements_ keeps their names and the desktop player is
    // tried instead, so no media player is made without them.
    if (MediaElementsPresent()) {
        backend_ = Backend::Multimedia;
        player_ = new QMediaPlayer(this);
        output_ = new QAudioOutput(this);
        player_->setAudioOutput(output_);
        connect(player_, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& text) { Report(current_, text); });
        return;
    }
#endif
    UseDesktopPlayer();
}

bool CSoundPlayer::MediaElementsPresent() {
    // Another media back end chosen by the user does not use the GStreamer elements.
    const QByteArray chosen = qgetenv("QT_MEDIA_BACKEND");
    // e.g. QT_MEDIA_BACKEND=ffmpeg skips the probe and leaves missingElements_ empty.
    if (!chosen.isEmpty() && chosen != "gstreamer") return true;
    missingElements_ = CMediaElementProbe::Missing();
    return missingElements_.isEmpty();
}

void CSoundPlayer::UseDesktopPlayer() {
    // paplay comes before aplay; with neither on the PATH the back end becomes None.
    for (const char* name : {"paplay", "aplay"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) {
            UseCommand(found);
            return;
        }
    }
    UseCommand(QString());
}

CSoundPlayer::~CSoundPlayer() = default;

void CSoundPlayer::UseCommand(const QString& program, const QStringList& arguments) {
    program_ = program;
    arguments_ = arguments;
    // An empty program means no player, so Play reports that once and returns false.
    backend_ = program.isEmpty() ? Backend::None : Backend::Command;
}

QString CSoundPlayer::PathOf(const std::string& file) {
    // Stateless, so the decoder judges this one string on its own; a byte sequence that is not
    // valid UTF-8 sets hasError, and the bytes are then read as Windows-1251.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString path = utf8(QByteArray::fromStdString(file));
    if (utf8.hasError()) path = QString::fromStdString(Cp1251::ToUtf8(file));
    // Surrounding spaces are dropped, e.g. " a.wav " becomes "a.wav".
    return path.trimmed();
}

bool CSoundPlayer::Play(const std::string& file) { return Play(PathOf(file)); }

bool CSoundPlayer::Play(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // A missing or unreadable file is reported once, and nothing is started.
    if (!info.isFile() || !info.isReadable()) {
        Report(path, QStringLiteral("файл не найден"));
        return false;
    }
    // Kept so that a later errorOccurred from the media player is reported against this file.
    current_ = path;
    switch (backend_) {
    case Backend::Multimedia:
#ifdef QV_HAVE_QT_MULTIMEDIA
        // Stopping first lets a new sound replace one that is still playing.
        player_->stop();
        player_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
        player_->play();
        return true;
#else
        return false;
#endif
    case Backend::Command:
        return PlayWithCommand(path);
    case Backend::None:
        ReportNoPlayer();
        return false;
    }
    return false;
}

bool CSoundPlayer::PlayWithCommand(const QString& path) {
    // The path is appended to the fixed arguments; the program runs detached, so Play does not
    // wait for it to finish.
    if (!QProcess::startDetached(program_, QStringList(arguments_) << path)) {
        Report(path, QStringLiteral("не удалось запустить ") + program_);
        return false;
    }
    return true;
}

void CSoundPlayer::Report(const QString& path, const QString& why) {
    // An empty path, or one already reported, is not reported again: a missing file named by a
    // rule that fires on every chat line gives one message.
    if (path.isEmpty() || reported_.contains(path)) return;
    reported_.insert(path);
    if (onProblem) onProblem(QStringLiteral("Звуковой файл ") + path + QStringLiteral(" не проигрывается: ") + why);
}

void CSoundPlayer::ReportNoPlayer() {
    // Said once for all files: every sound fails for the same reason.
    if (noPlayerReported_) return;
    noPlayerReported_ = true;
    QString why = QStringLiteral("нет программы для проигрывания звука");
    // The GStreamer hint is added only when the probe found elements missing.
    if (!missingElements_.isEmpty())
        why += QStringLiteral(" (нет модулей GStreamer: ") + missingElements_.join(QStringLiteral(", ")) +
               QStringLiteral("; установите пакеты gstreamer1.0-plugins-base и gstreamer1.0-plugins-good)");
    if (onProblem) onProblem(QStringLiteral("Звуки не проигрываются: ") + why);
}

CSoundPlayer& CSoundPlayer::Shared() {
    // Made once and never deleted, so the shared player outlives every caller.
    static CSoundPlayer* player = new CSoundPlayer();
    return *player;
}

}  // namespace qv
