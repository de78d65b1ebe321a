/*
 * Builds page four and binds each check box and the alpha spin box to its option by name.
 * UpdateEnabled keeps two dependencies: the ZW group follows the ZW switch, and the second
 * security box and the password button follow the first. It runs on each toggle of those two
 * switches and after Fill.
 */
#include "windows/settings/CSettingsExtraPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/TMyRegistry.h"

namespace qv {

CSettingsExtraPage::CSettingsExtraPage(TMyRegistry& s, QWidget* parent) : QWidget(parent), bind_(this, s) {
    zw_ = new QCheckBox(this);
    zwGroup_ = new QGroupBox(QStringLiteral(" Характеристики окна ZW "), this);
    auto* top = new QCheckBox(zwGroup_);
    auto* newWindow = new QCheckBox(zwGroup_);
    auto* alpha = new QSpinBox(zwGroup_);
    auto* closeAll = new QCheckBox(zwGroup_);
    auto* zwLayout = new QFormLayout(zwGroup_);
    zwLayout->addRow(top);
    zwLayout->addRow(newWindow);
    // The row is labelled with the option's caption, the same text the binder gives the spin box
    // as its accessible name.
    zwLayout->addRow(CSettingBinder::Caption("zw/alpha"), alpha);
    zwLayout->addRow(closeAll);

    // The character view has one form, and nothing limits the number of browser windows: the
    // check box of the "standard" view (Info1) and the window count (zw/max) would change
    // nothing, so they are not offered (both stay stored).
    auto* info2 = new QCheckBox(this);

    auto* tabs = new QGroupBox(QStringLiteral(" Свойства вкладок "), this);
    auto* activate = new QCheckBox(tabs);
    auto* newTab = new QCheckBox(tabs);
    auto* tabsLayout = new QFormLayout(tabs);
    tabsLayout->addRow(activate);
    tabsLayout->addRow(newTab);

    auto* security = new QGroupBox(QStringLiteral(" Безопасность "), this);
    secure1_ = new QCheckBox(security);
    secure2_ = new QCheckBox(security);
    change_ = new QPushButton(QStringLiteral("Сменить пароль"), security);
    auto* securityLayout = new QVBoxLayout(security);
    securityLayout->addWidget(secure1_);
    securityLayout->addWidget(secure2_);
    securityLayout->addWidget(change_, 0, Qt::AlignLeft);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(zw_);
    layout->addWidget(zwGroup_);
    layout->addWidget(info2);
    layout->addWidget(tabs);
    layout->addWidget(security);
    layout->addStretch(1);

    bind_.Check(zw_, "zw/enabled");
    bind_.Check(top, "zw/top");
    bind_.Check(newWindow, "zw/new");
    bind_.Spin(alpha, "zw/alpha");
    bind_.Check(closeAll, "zw/close");
    bind_.Check(info2, "main/Info2");
    bind_.Check(activate, "main/TabActivate");
    bind_.Check(newTab, "main/TabNew");
    bind_.Check(secure1_, "main/Secure1");
    bind_.Check(secure2_, "main/Secure2");
    connect(zw_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(secure1_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(change_, &QPushButton::clicked, this, [this] {
        // While no callback is set, the button does nothing.
        if (onChangePassword) onChangePassword();
    });
}

void CSettingsExtraPage::Fill() {
    bind_.Fill();
    // The fillers block the toggled signals, so the connections above stay silent during Fill and
    // the enabling has to be refreshed here.
    UpdateEnabled();
}

void CSettingsExtraPage::UpdateEnabled() {
    zwGroup_->setEnabled(zw_->isChecked());
    // Turning the first switch off disables the second one and the password button but leaves the
    // second one's checked state and stored value as they are.
    secure2_->setEnabled(secure1_->isChecked());
    change_->setEnabled(secure1_->isChecked());
}

}  // namespace qv
