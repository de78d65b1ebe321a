#pragma once
// The program password dialog: a name and a password. Opened for a restore from the tray it
// sits at the bottom-right corner of the work area, without its banner.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class CProgramPassword;

class TuPass : public QDialog {
    Q_OBJECT
public:
    explicit TuPass(QWidget* parent = nullptr);

    // The tray flag: placement at the work area's corner, no banner.
    void SetFromTray(bool fromTray);
    bool FromTray() const { return fromTray_; }

    // The texts typed when OK was pressed (empty before).
    QString Name() const { return name_; }
    QString Password() const { return password_; }

    // The password loop: shows the dialog modally until the answer verifies (1) or the user
    // cancels (-1); a wrong answer shows the error message and the dialog again.
    int Ask(const CProgramPassword& store);
    // Shows the wrong-answer message (a test replaces it).
    std::function<void(QWidget*, const QString&)> showError;
    static QString WrongAnswerText();

    QLineEdit* NameEdit() const { return nameEdit_; }
    QLineEdit* PasswordEdit() const { return passwordEdit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QLabel* Banner() const { return banner_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool fromTray_ = false;
    QString name_, password_;
    QLabel* banner_;
    QLineEdit* nameEdit_;
    QLineEdit* passwordEdit_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace qv
