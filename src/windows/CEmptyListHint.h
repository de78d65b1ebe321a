#pragma once
// A list that starts empty says how to begin: one sentence drawn inside the list's empty area
// (grey, word-wrapped) while the list has no rows. It is also the list's accessible
// description, so a screen reader hears it too.

#include <QObject>
#include <QString>

class QAbstractItemView;

namespace qv {

class CEmptyListHint : public QObject {
public:
    // Owned by the view; text may be changed later (SetText).
    CEmptyListHint(QAbstractItemView* view, const QString& text);

    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    // True while the view shows the hint (it has no rows).
    bool Showing() const;

    // The hint of a view, or nullptr when it has none.
    static CEmptyListHint* Of(const QAbstractItemView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* view_;
    QString text_;
};

}  // namespace qv
