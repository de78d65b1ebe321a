#pragma once
// Keeps the program's secondary windows where a player can use them: each opens inside the work
// area of its screen (a window never placed opens centred over the main window), and Esc closes a
// tool window as it closes a dialog. Installed once on the application; the main window and the
// windows that hold a browser (where pages use Esc) keep their keys.

#include <QObject>
#include <QPointer>

class QWidget;

namespace qv {

class CWindowPlacer : public QObject {
    Q_OBJECT
public:
    // main: the program's main window (never moved or closed here).
    explicit CWindowPlacer(QWidget* main, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Moves (and, when larger than the work area, shrinks) a top-level window into its screen's
    // work area; one never placed is centred over the main window first.
    void Place(QWidget& window) const;

private:
    bool IsSecondaryWindow(const QWidget* w) const;

    QPointer<QWidget> main_;
};

}  // namespace qv
