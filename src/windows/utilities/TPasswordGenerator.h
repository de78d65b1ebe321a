#pragma once
// "Генератор паролей": random passwords from the chosen character classes, for the user to
// copy. The rules live in CPasswordGenerator.

#include <QDialog>

#include "core/CPasswordGenerator.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qv {

class TPasswordGenerator : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordGenerator(QWidget* parent = nullptr,
                                CPasswordGenerator generator = CPasswordGenerator());

    QLineEdit* LengthEdit() const { return length_; }
    QLineEdit* ResultEdit() const { return result_; }
    QCheckBox* ClassBox(CPasswordGenerator::Class c) const;
    QPushButton* CreateButton() const { return create_; }
    QPushButton* CloseButton() const { return close_; }

public slots:
    // Reads the length (rule applied and written back), makes a password from the checked
    // classes; with too few characters the previous password stays.
    void Generate();

private:
    CPasswordGenerator generator_;
    QLineEdit* length_ = nullptr;
    QLineEdit* result_ = nullptr;
    QCheckBox* digits_ = nullptr;
    QCheckBox* upper_ = nullptr;
    QCheckBox* lower_ = nullptr;
    QCheckBox* signs_ = nullptr;
    QPushButton* create_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace qv
