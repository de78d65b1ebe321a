#pragma once
// What a browser shows in place of a page whose renderer process died (killed, out of memory,
// a crash): a notice in Russian and a button that loads the page again. The engine leaves the
// view blank otherwise.

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

namespace qv {

class CCrashNotice : public QFrame {
    Q_OBJECT
public:
    static constexpr const char* kHeading = "Страница аварийно завершилась …";

    explicit CCrashNotice(QWidget* parent = nullptr);

    // Shows the notice for a renderer that ended this way (status: the engine's termination
    // status, QWebEnginePage::RenderProcessTerminationStatus); reloading: a new load is already
    // under way.
    void Show(int status, int exitCode, bool reloading);
    QString Text() const;
    QPushButton* ReloadButton() const { return reload_; }
    // The reason in words, for the notice and the log.
    static QString Reason(int status, int exitCode);

signals:
    void reloadRequested();

private:
    QLabel* heading_ = nullptr;
    QLabel* detail_ = nullptr;
    QPushButton* reload_ = nullptr;
};

}  // namespace qv
