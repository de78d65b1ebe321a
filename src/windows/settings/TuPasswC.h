#pragma once
// The password change dialog: a name and a new password typed twice. OK is enabled exactly
// when the name is not empty and the two passwords are equal (two empty ones count as equal).

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qv {

class TuPasswC : public QDialog {
    Q_OBJECT
public:
    explicit TuPasswC(QWidget* parent = nullptr);

    QString Name() const;
    QString Password() const;

    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* PasswordEdit() const { return password_; }
    QLineEdit* RepeatEdit() const { return repeat_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // Empties the fields (every time the dialog is shown anew).
    void Clear();

private:
    void UpdateOk();

    QLineEdit* name_;
    QLineEdit* password_;
    QLineEdit* repeat_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace qv
