#pragma once
// The client's sound routine: plays the sound file of an alert rule (or the rules window's
// preview button). With Qt Multimedia, and the media elements its player needs installed, it
// plays through a media player; otherwise through the desktop's player program (paplay, else
// aplay). A file that is missing or cannot be played is reported once, not on every chat line
// that would play it; having no way to play at all is reported once for all files.

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class QMediaPlayer;
class QAudioOutput;

namespace qv {

class CSoundPlayer : public QObject {
    Q_OBJECT
public:
    enum class Backend { Multimedia, Command, None };

    explicit CSoundPlayer(QObject* parent = nullptr);
    ~CSoundPlayer() override;

    // Plays a file; the path is UTF-8, or Windows-1251 when it is not valid UTF-8 (rule texts
    // are game text). False when nothing was started (empty path, missing file, no player).
    bool Play(const std::string& file);
    bool Play(const QString& path);

    // Told about a file that cannot be played, once per file (default: the warning box).
    std::function<void(const QString& message)> onProblem;

    Backend backend() const { return backend_; }
    // Uses the given program instead of Qt Multimedia or the desktop's player (tests; an
    // empty program means none at all). The file path is appended to the arguments.
    void UseCommand(const QString& program, const QStringList& arguments = {});
    // Files reported so far.
    const QSet<QString>& Reported() const { return reported_; }
    // The media elements found missing when the player was made (then no media player exists).
    const QStringList& MissingElements() const { return missingElements_; }

    // The path a rule's text names (see Play).
    static QString PathOf(const std::string& file);
    // The program's player.
    static CSoundPlayer& Shared();

private:
    void Report(const QString& path, const QString& why);
    void ReportNoPlayer();
    bool MediaElementsPresent();
    void UseDesktopPlayer();
    bool PlayWithCommand(const QString& path);

    Backend backend_ = Backend::None;
    QString program_;
    QStringList arguments_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    QString current_;
    QSet<QString> reported_;
    QStringList missingElements_;
    bool noPlayerReported_ = false;
};

}  // namespace qv
