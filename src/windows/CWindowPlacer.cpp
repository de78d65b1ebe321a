/*
 * Application-wide event filter. On each Show of a secondary top-level window, it fits that window
 * into the work area through CWindowPlacement::Place. On Esc, it closes registry windows that are
 * neither dialogs nor holders of a browser.
 */
#include "windows/CWindowPlacer.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include "core/CWindowPlacement.h"
#include "windows/WindowRegistry.h"

namespace qv {

namespace {

CWindowPlacement::Rect ToRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

bool MadeByRegistry(const QWidget* window) {
    // Compares the window against every window the registry currently holds, under any name.
    for (const std::string& name : Windows().Names())
        if (Windows().Existing(name) == window) return true;
    return false;
}

// Pages handle Esc themselves (a page's own dialogs, stopping a load).
bool InsideBrowser(const QWidget* w) {
    // Walks up the parent chain by class name, so a widget anywhere under a browser counts.
    for (; w; w = w->parentWidget())
        if (w->inherits("qv::TWBrowser")) return true;
    return false;
}

}  // namespace

CWindowPlacer::CWindowPlacer(QWidget* main, QObject* parent) : QObject(parent), main_(main) {}

bool CWindowPlacer::IsSecondaryWindow(const QWidget* w) const {
    if (!w || !w->isWindow() || w == main_) return false;
    const Qt::WindowType type = w->windowType();
    // Pop-ups, tool tips and other window types are left alone.
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

void CWindowPlacer::Place(QWidget& window) const {
    // The main window's screen is preferred, so secondary windows open on the same screen as the
    // main window.
    QScreen* screen = main_ ? main_->screen() : window.screen();
    if (!screen) return;
    const QRect work = screen->availableGeometry();
    // The frame's margins (a window not yet shown has none: its frame is its inside).
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                           frame.bottom() - inside.bottom());
    const CWindowPlacement::Rect anchor =
        main_ && main_->isVisible() && !main_->isMinimized() ? ToRect(main_->frameGeometry()) : CWindowPlacement::Rect{};
    const CWindowPlacement::Rect placed =
        CWindowPlacement::Place(ToRect(frame), ToRect(work), anchor, window.testAttribute(Qt::WA_Moved));
    if (placed == ToRect(frame)) return;
    const QRect target = QRect(placed.x, placed.y, placed.width, placed.height).marginsRemoved(margins);
    // The placed frame minus the margins gives the new inside size, which is never allowed below
    // the minimum size. move then takes the frame's top-left corner, as QWidget::move does for
    // windows.
    if (target.size() != inside.size()) window.resize(target.size().expandedTo(window.minimumSize()));
    window.move(placed.x, placed.y);
}

bool CWindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    // Because the filter is installed on the application, it sees the Show of every widget; only
    // secondary windows are placed.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (IsSecondaryWindow(w)) Place(*w);
    } else if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* w = static_cast<QWidget*>(watched);
        QWidget* window = w->window();
        // Dialogs close on Esc by themselves; the registry's other windows close here.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && IsSecondaryWindow(window) &&
            !qobject_cast<QDialog*>(window) && MadeByRegistry(window) && !InsideBrowser(w) &&
            !InsideBrowser(window->focusWidget())) {
            window->close();
            // Returning true consumes the Esc, so no other handler receives it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qv
