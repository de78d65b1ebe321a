/*
 * Draws a hint over an empty item view by filtering its viewport's paint events. The hint is a
 * child of the view, is found again by its object name, and repaints whenever its text changes.
 */
#include "windows/CEmptyListHint.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>

namespace qv {

CEmptyListHint::CEmptyListHint(QAbstractItemView* view, const QString& text) : QObject(view), view_(view) {
    // Of searches the view's direct children for this name.
    setObjectName(QStringLiteral("emptyListHint"));
    view_->viewport()->installEventFilter(this);
    SetText(text);
}

void CEmptyListHint::SetText(const QString& text) {
    text_ = text;
    view_->setAccessibleDescription(text);
    view_->viewport()->update();
}

bool CEmptyListHint::Showing() const {
    const QAbstractItemModel* model = view_->model();
    // A view without a model counts as empty. Rows are counted under the root index, and an empty
    // text never shows.
    return !text_.isEmpty() && (!model || model->rowCount(view_->rootIndex()) == 0);
}

CEmptyListHint* CEmptyListHint::Of(const QAbstractItemView* view) {
    return view ? view->findChild<CEmptyListHint*>(QStringLiteral("emptyListHint"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

bool CEmptyListHint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::Paint && Showing()) {
        // An empty view paints nothing but its background, which the viewport has filled.
        QPainter p(view_->viewport());
        p.setPen(view_->palette().color(QPalette::Disabled, QPalette::Text));
        const QRect area = view_->viewport()->rect().adjusted(8, 8, -8, -8);
        p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text_);
        // Consuming the event keeps the view's own painting out while the hint is shown.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qv
