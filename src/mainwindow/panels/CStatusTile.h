#pragma once
// One 18 x 18 picture of the status bar: a light tile with a dark-blue frame and its icon. The
// clickable ones show a hand cursor and carry their hint as tool tip and accessible name.

#include <QAbstractButton>
#include <QIcon>

class QMenu;

namespace qv {

class CStatusTile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 18;
    CStatusTile(bool clickable, QWidget* parent);

    void SetIcon(const QIcon& icon);
    void SetHint(const QString& hint);
    // Opened by a right click.
    void SetMenu(QMenu* menu) { menu_ = menu; }
    QMenu* Menu() const { return menu_; }

    QSize sizeHint() const override { return QSize(kSize, kSize); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QIcon icon_;
    QMenu* menu_ = nullptr;
};

}  // namespace qv
