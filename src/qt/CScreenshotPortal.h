#pragma once
// The desktop portal's screenshot call (org.freedesktop.portal.Screenshot on the session bus):
// the way a program gets a picture of the whole screen where the display server does not let it
// copy the screen itself (Wayland). The desktop may ask the player first; the answer comes as a
// signal on a request object, and the picture as a file the portal wrote.

#include <QDBusConnection>
#include <QEventLoop>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace qv {

class CScreenshotPortal : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kInterface = "org.freedesktop.portal.Screenshot";
    static constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

    explicit CScreenshotPortal(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Whether a portal runs on the bus (or the bus can start one).
    bool Available() const;
    // Asks for a picture of the whole screen and waits for the answer, with events running (a
    // question of the desktop stays answerable), at most timeoutMs. A null image when there is
    // none; reason then says why in the player's words.
    QImage Take(int timeoutMs, QString* reason);

    // The last Take ended with the player's refusal.
    bool Cancelled() const { return answered_ && code_ == 1; }

    // The request object's path the portal will use for this connection and token.
    static QString RequestPath(const QString& uniqueName, const QString& token);

private slots:
    void Response(uint code, const QVariantMap& results);

private:
    QDBusConnection bus_;
    QEventLoop* wait_ = nullptr;  // while Take waits for the answer
    bool answered_ = false;
    uint code_ = 2;
    QString uri_;
};

}  // namespace qv
