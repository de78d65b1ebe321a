/*
 * Dialog that reads a length and four class check boxes and asks CPasswordGenerator for a
 * password, which it shows in a read-only field. Generate runs once at the end of construction, so
 * the field starts with a password, and again on each "Создать".
 */
#include "windows/utilities/TPasswordGenerator.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qv {

TPasswordGenerator::TPasswordGenerator(QWidget* parent, CPasswordGenerator generator)
    : QDialog(parent), generator_(std::move(generator)) {
    setWindowTitle(QStringLiteral("Генератор паролей"));

    length_ = new QLineEdit(QStringLiteral("8"), this);
    length_->setMaxLength(2);
    // Accepts zero to two digits, including empty text. Generate then passes the text through
    // LengthFromText and writes the resulting length back into the field.
    length_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), length_));
    length_->setToolTip(QStringLiteral("Минимальная длина пароля 8, максимальная длина 99 символов."));
    length_->setAccessibleName(QStringLiteral("Количество символов пароля"));
    // Sized to fit three digit widths plus a margin.
    length_->setMaximumWidth(length_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
    auto* lengthLabel = new QLabel(QStringLiteral("Количество символов пароля"), this);
    lengthLabel->setBuddy(length_);

    digits_ = new QCheckBox(QStringLiteral("Цифры"), this);
    upper_ = new QCheckBox(QStringLiteral("Прописные буквы"), this);
    lower_ = new QCheckBox(QStringLiteral("Строчные буквы"), this);
    signs_ = new QCheckBox(QStringLiteral("Спец. символы"), this);
    // Digits and both letter cases start checked; special signs start unchecked.
    digits_->setChecked(true);
    upper_->setChecked(true);
    lower_->setChecked(true);

    result_ = new QLineEdit(QStringLiteral("Password"), this);
    result_->setReadOnly(true);
    result_->setAccessibleName(QStringLiteral("Пароль"));

    create_ = new QPushButton(QStringLiteral("Создать"), this);
    close_ = new QPushButton(QStringLiteral("Закрыть"), this);
    // Default button, so Enter creates a new password.
    create_->setDefault(true);
    connect(create_, &QPushButton::clicked, this, &TPasswordGenerator::Generate);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);

    auto* top = new QHBoxLayout;
    top->addWidget(length_);
    top->addWidget(lengthLabel, 1);
    auto* classes = new QGridLayout;
    classes->addWidget(digits_, 0, 0);
    classes->addWidget(upper_, 0, 1);
    classes->addWidget(signs_, 1, 0);
    classes->addWidget(lower_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(create_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(classes);
    layout->addWidget(result_);
    layout->addLayout(buttons);

    Generate();
}

// Maps each class to its box. nullptr is returned only for a value outside the four cases.
QCheckBox* TPasswordGenerator::ClassBox(CPasswordGenerator::Class c) const {
    switch (c) {
        case CPasswordGenerator::Digits: return digits_;
        case CPasswordGenerator::Upper: return upper_;
        case CPasswordGenerator::Lower: return lower_;
        case CPasswordGenerator::Signs: return signs_;
    }
    return nullptr;
}

void TPasswordGenerator::Generate() {
    const int length = CPasswordGenerator::LengthFromText(length_->text().toStdString());
    length_->setText(QString::number(length));
    // The checked classes are combined as bits, for example Digits | Lower when only those two
    // boxes are ticked.
    unsigned classes = 0;
    for (CPasswordGenerator::Class c : {CPasswordGenerator::Digits, CPasswordGenerator::Upper,
                                        CPasswordGenerator::Lower, CPasswordGenerator::Signs})
        if (ClassBox(c)->isChecked()) classes |= c;
    const std::string password = generator_.Generate(length, classes);
    // An empty result keeps the previous text; if the first call yields nothing, the field keeps
    // "Password".
    if (!password.empty()) result_->setText(QString::fromStdString(password));
}

}  // namespace qv
