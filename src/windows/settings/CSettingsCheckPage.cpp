/*
 * Lays out a column of check boxes. The constructor leaves only a trailing stretch, and Add and
 * AddInactive insert each box just above it, so the boxes appear in call order.
 */
#include "windows/settings/CSettingsCheckPage.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace qv {

CSettingsCheckPage::CSettingsCheckPage(TMyRegistry& edited, QWidget* parent) : QWidget(parent), bind_(this, edited) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
}

QCheckBox* CSettingsCheckPage::Add(const char* option) {
    auto* box = new QCheckBox(this);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The stretch sits at count()-1, so the new box goes in before it.
    layout->insertWidget(layout->count() - 1, box);
    bind_.Check(box, option);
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
