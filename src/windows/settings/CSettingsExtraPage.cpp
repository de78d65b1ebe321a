#include "windows/settings/CSettingsExtraPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/TMyRegistry.h"

namespace qv {

CSettingsExtraPage::CSettingsExtraPage(TMyRegistry& s, QWidget* parent) : QWidget(parent), bind_(this) {
    zw_ = new QCheckBox(QStringLiteral("Использовать Z-окно (Требуется перезапуск программы)"), this);
    zwGroup_ = new QGroupBox(QStringLiteral(" Характеристики окна ZW "), this);
    auto* top = new QCheckBox(QStringLiteral("Поверх остальных окон"), zwGroup_);
    auto* newWindow = new QCheckBox(QStringLiteral("Открывать ссылки в новом окне"), zwGroup_);
    auto* alpha = new QSpinBox(zwGroup_);
    alpha->setRange(50, 100);
    alpha->setAccessibleName(QStringLiteral("Прозрачность окна, %"));
    auto* closeAll = new QCheckBox(QStringLiteral("При закрытии окна закрывать все окна"), zwGroup_);
    auto* zwLayout = new QFormLayout(zwGroup_);
    zwLayout->addRow(top);
    zwLayout->addRow(newWindow);
    zwLayout->addRow(QStringLiteral("Прозрачность окна, %"), alpha);
    zwLayout->addRow(closeAll);

    auto* info1 = new QCheckBox(QStringLiteral("Стандартное отображение информации о персонаже"), this);
    auto* info2 = new QCheckBox(QStringLiteral("Использовать встроенную энциклопедию вещей"), this);

    auto* tabs = new QGroupBox(QStringLiteral(" Свойства вкладок "), this);
    auto* activate = new QCheckBox(QStringLiteral("Активировать при навигации"), tabs);
    auto* newTab = new QCheckBox(QStringLiteral("При навигация с адресной строки, открывать в новой вкладке"), tabs);
    auto* max = new QSpinBox(tabs);
    max->setRange(1, 1000);
    max->setAccessibleName(QStringLiteral("Максимальное количество окон"));
    auto* tabsLayout = new QFormLayout(tabs);
    tabsLayout->addRow(activate);
    tabsLayout->addRow(newTab);
    tabsLayout->addRow(QStringLiteral("Максимальное количество окон"), max);

    auto* security = new QGroupBox(QStringLiteral(" Безопасность "), this);
    secure1_ = new QCheckBox(QStringLiteral("Закрыть программу паролем"), security);
    secure2_ = new QCheckBox(QStringLiteral("Запрашивать пароль при выходе из системного лотка"), security);
    change_ = new QPushButton(QStringLiteral("Сменить пароль"), security);
    auto* securityLayout = new QVBoxLayout(security);
    securityLayout->addWidget(secure1_);
    securityLayout->addWidget(secure2_);
    securityLayout->addWidget(change_, 0, Qt::AlignLeft);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(zw_);
    layout->addWidget(zwGroup_);
    layout->addWidget(info1);
    layout->addWidget(info2);
    layout->addWidget(tabs);
    layout->addWidget(security);
    layout->addStretch(1);

    bind_.Check(zw_, s.zwEnabled);
    bind_.Check(top, s.zwTop);
    bind_.Check(newWindow, s.zwNew);
    bind_.Spin(alpha, s.zwAlpha);
    bind_.Check(closeAll, s.zwClose);
    bind_.Check(info1, s.Info1);
    bind_.Check(info2, s.Info2);
    bind_.Check(activate, s.TabActivate);
    bind_.Check(newTab, s.TabNew);
    bind_.Spin(max, s.zwMax);
    bind_.Check(secure1_, s.Secure1);
    bind_.Check(secure2_, s.Secure2);
    connect(zw_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(secure1_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(change_, &QPushButton::clicked, this, [this] {
        if (onChangePassword) onChangePassword();
    });
}

void CSettingsExtraPage::Fill() {
    bind_.Fill();
    UpdateEnabled();
}

void CSettingsExtraPage::UpdateEnabled() {
    zwGroup_->setEnabled(zw_->isChecked());
    secure2_->setEnabled(secure1_->isChecked());
    change_->setEnabled(secure1_->isChecked());
}

}  // namespace qv
