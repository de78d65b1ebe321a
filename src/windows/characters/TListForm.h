#pragma once
// The chat black list: the nick list with its six tool buttons. It loads the list when shown
// and writes it back when hidden.

#include <QDialog>

namespace qv {

class CNickListBox;
class TQV;

class TListForm : public QDialog {
    Q_OBJECT
public:
    explicit TListForm(TQV& data, QWidget* parent = nullptr);
    CNickListBox& Box() { return *box_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TQV& data_;
    CNickListBox* box_ = nullptr;
};

}  // namespace qv
