/*
 * Builds the order site's login page: a group with login, a masked password and an auto-enter
 * check box, tied to the Orvane keys of the edited copy. The login and password fields are
 * editable only while auto-enter is checked. Fill reapplies that after the binder fills the
 * controls, because an unchanged check state emits no toggled signal.
 */
#include "windows/settings/CSettingsOrderPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/TMyRegistry.h"

namespace qv {

CSettingsOrderPage::CSettingsOrderPage(TMyRegistry& s, QWidget* parent) : QWidget(parent), bind_(this, s) {
    auto* box = new QGroupBox(QStringLiteral(" Параметры авторизации "), this);
    login_ = new QLineEdit(box);
    login_->setAccessibleName(QStringLiteral("Логин"));
    password_ = new QLineEdit(box);
    password_->setEchoMode(QLineEdit::Password);
    password_->setAccessibleName(QStringLiteral("Пароль"));
    auto_ = new QCheckBox(QStringLiteral("Автоматически входить при запуске"), box);
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("Логин"), login_);
    form->addRow(QStringLiteral("Пароль"), password_);
    form->addRow(auto_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addStretch(1);
    bind_.Text(login_, "Orvane/Login", true);
    bind_.Text(password_, "Orvane/Password", true);
    bind_.Check(auto_, "Orvane/AutoEnter");
    // Both fields follow the check box live. Fill sets their starting state.
    connect(auto_, &QCheckBox::toggled, login_, &QWidget::setEnabled);
    connect(auto_, &QCheckBox::toggled, password_, &QWidget::setEnabled);
}

void CSettingsOrderPage::Fill() {
    bind_.Fill();
    login_->setEnabled(auto_->isChecked());
    password_->setEnabled(auto_->isChecked());
}

}  // namespace qv
