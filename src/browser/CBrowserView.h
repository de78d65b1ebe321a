#pragma once
// The engine view of a TWBrowser: the image context menu gets "Удалить изображение из кэша"
// for pictures of the game.

#include <QWebEngineView>
#include <functional>

namespace qv {

class CBrowserView : public QWebEngineView {
    Q_OBJECT
public:
    using QWebEngineView::QWebEngineView;
    // Called with the picture's address when the user chooses the entry.
    std::function<void(const QString&)> OnRemoveImage;
    static QString RemoveImageCaption();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace qv
