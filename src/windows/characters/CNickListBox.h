#pragma once
// The edit, the nick list and the six tool buttons (up, down, add, delete, replace, clear) that
// the saved fighters window and the black list window share, over a CNickList.

#include <QWidget>

#include "model/CNickList.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace qv {

class CNickListBox : public QWidget {
    Q_OBJECT
public:
    // clearQuestion: the text of the Yes/No box before the list is cleared.
    CNickListBox(CNickList::Kind kind, const QString& label, const QString& clearQuestion,
                 QWidget* parent = nullptr);

    CNickList& Nicks() { return nicks_; }
    QLineEdit* Edit() const { return edit_; }
    QListWidget* List() const { return list_; }
    // Tool buttons in order: up, down, add, delete, replace, clear.
    QToolButton* Button(int i) const { return buttons_[i]; }

    // Shows the model's nicks; selects row (clamped) when there are any.
    void Refill(int row = 0);
    int Current() const;

    // Tool button commands.
    void MoveUp();
    void MoveDown();
    void Add();
    void Delete();
    void Replace();
    // Asks the Yes/No question first unless confirmed is given.
    void Clear(bool confirmed = false);

private:
    CNickList nicks_;
    QString clearQuestion_;
    QLineEdit* edit_ = nullptr;
    QListWidget* list_ = nullptr;
    QToolButton* buttons_[6] = {};
};

}  // namespace qv
