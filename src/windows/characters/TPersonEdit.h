#pragma once
// The properties dialog of one tracked character: main settings (login, timer, notices),
// credit and notes. It edits a record of its own; the caller copies the result back.

#include <QDialog>

#include "model/CBKUser.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace qv {

class TPersonEdit : public QDialog {
    Q_OBJECT
public:
    explicit TPersonEdit(QWidget* parent = nullptr);

    // Shows the record's values in the controls.
    void SetRecord(const CBKUser& user);
    // The dialog's record ("Ок" writes every control back into it).
    const CBKUser& Record() const { return record_; }
    // Writes the controls into the record (what "Ок" does before closing).
    void WriteBack();

private:
    QWidget* MainPage();
    QWidget* CreditPage();

    CBKUser record_;
    QLineEdit* login_ = nullptr;
    QCheckBox* timer_ = nullptr;
    QSpinBox* minutes_ = nullptr;
    QListWidget* notify_ = nullptr;
    QRadioButton* lentToMe_ = nullptr;
    QRadioButton* lentByMe_ = nullptr;
    QLineEdit* creditSum_ = nullptr;
    QDateEdit* creditDate_ = nullptr;
    QLineEdit* repaySum_ = nullptr;
    QDateEdit* repayDate_ = nullptr;
    QCheckBox* repaid_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
};

}  // namespace qv
