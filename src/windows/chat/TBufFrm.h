#pragma once
// The chat buffer window: the last 50 texts offered to it (the messages the player sent),
// newest first. The button or a double click hands the selected text back through the
// buffer's handler.

#include <QWidget>

#include "chat/CChatBuffer.h"

class QListWidget;
class QPushButton;

namespace qv {

class TBufFrm : public QWidget {
    Q_OBJECT
public:
    explicit TBufFrm(QWidget* parent = nullptr);

    // Adds a text (Windows-1251) at the top of the list.
    void Add(const std::string& text);
    // Hands the selected text to the buffer's handler (nothing without a selection).
    void ChooseSelected();

    CChatBuffer& Buffer() { return buffer_; }
    QListWidget* List() const { return list_; }
    QPushButton* PasteButton() const { return paste_; }

private:
    CChatBuffer buffer_;
    QListWidget* list_ = nullptr;
    QPushButton* paste_ = nullptr;
};

}  // namespace qv
