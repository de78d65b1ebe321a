#include "windows/settings/CSettingsCheckPage.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace qv {

CSettingsCheckPage::CSettingsCheckPage(QWidget* parent) : QWidget(parent), bind_(this) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
}

QCheckBox* CSettingsCheckPage::Add(const QString& text, int& field) {
    auto* box = new QCheckBox(text, this);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(layout->count() - 1, box);
    bind_.Check(box, field);
    return box;
}

QCheckBox* CSettingsCheckPage::AddInactive(const QString& text) {
    auto* box = new QCheckBox(text, this);
    box->setEnabled(false);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(layout->count() - 1, box);
    return box;
}

}  // namespace qv
