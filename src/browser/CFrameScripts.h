#pragma once
// Script the program adds to frames of its choosing: every frame that reports a completed
// document is offered to the registered sources with its origin as the engine knows it (never
// what the page says of itself); what they answer runs in that frame's own script world.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace qv {

class CFrameScripts {
public:
    // origin: the frame's security origin from the engine; href: the address the frame reported
    // (already checked to be of that origin).
    using Source = std::function<QStringList(const QUrl& origin, const QString& href)>;

    // Returns a handle for Remove.
    static int Add(Source source);
    static void Remove(int handle);
    // The scripts of every source, in order of registration.
    static QStringList For(const QUrl& origin, const QString& href);
};

}  // namespace qv
