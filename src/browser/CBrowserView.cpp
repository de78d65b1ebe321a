/*
 * Extends the engine view's standard context menu with an entry that hands a game picture's
 * address to OnRemoveImage.
 */
#include "browser/CBrowserView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QWebEngineContextMenuRequest>

#include "browser/CBrowserRules.h"
#include "core/Deployment.h"

namespace qv {

QString CBrowserView::RemoveImageCaption() { return QStringLiteral("Удалить изображение из кэша"); }

void CBrowserView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    QWebEngineContextMenuRequest* request = lastContextMenuRequest();
    if (request && request->mediaType() == QWebEngineContextMenuRequest::MediaTypeImage) {
        const QString src = request->mediaUrl().toString();
        const Deployment& d = Hosts();
        if (CBrowserRules::IsGameImageAddress(src.toStdString(), {d.Domain1(), d.Domain2()})) {
            auto* remove = new QAction(RemoveImageCaption(), menu);
            // The address is captured by value, so the action keeps it after this event returns.
            connect(remove, &QAction::triggered, this, [this, src] {
                if (OnRemoveImage) OnRemoveImage(src);
            });
            // The entry goes first; on an empty menu the null anchor makes insertAction append it.
            QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
            menu->insertAction(first, remove);
        }
    }
    // The menu frees itself once closed, since popup returns without waiting.
    menu->setAttribute(Qt::WA_DeleteOnClose, true);
    menu->popup(event->globalPos());
}

}  // namespace qv
