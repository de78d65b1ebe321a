#pragma once
// The account editor of the settings dialog: the stored logins, the active one, the name and
// password fields and the buttons "Добавить", "Удалить", "Сохранить". Works on the `users`
// section of the users document through CAccountList.

#include <QWidget>

#include "core/CAccountList.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

class CAccountsBox : public QWidget {
    Q_OBJECT
public:
    CAccountsBox(pugi::xml_node users, QWidget* parent = nullptr);

    // The list again from the document, the active entry selected.
    void Fill();

    QListWidget* List() const { return list_; }
    QLabel* ActiveLabel() const { return active_; }
    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* PasswordEdit() const { return password_; }

private:
    void Select();

    CAccountList accounts_;
    QListWidget* list_;
    QLabel* active_;
    QLineEdit* name_;
    QLineEdit* password_;
};

}  // namespace qv
