#include "windows/settings/CSettingBinder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace qv {

void CSettingBinder::Check(QCheckBox* box, int& field) {
    QObject::connect(box, &QCheckBox::toggled, owner_, [&field](bool on) { field = on ? 1 : 0; });
    fills_.push_back([box, &field] {
        const QSignalBlocker b(box);
        box->setChecked(field != 0);
    });
}

void CSettingBinder::Check(QCheckBox* box, bool& field) {
    QObject::connect(box, &QCheckBox::toggled, owner_, [&field](bool on) { field = on; });
    fills_.push_back([box, &field] {
        const QSignalBlocker b(box);
        box->setChecked(field);
    });
}

void CSettingBinder::Radio(QButtonGroup* group, int& field) {
    QObject::connect(group, &QButtonGroup::idToggled, owner_, [&field](int id, bool on) {
        if (on) field = id;
    });
    fills_.push_back([group, &field] {
        const QSignalBlocker b(group);
        if (QAbstractButton* button = group->button(field)) {
            button->setChecked(true);
        } else if (QAbstractButton* checked = group->checkedButton()) {
            // No button for the stored value: none is shown as chosen.
            group->setExclusive(false);
            checked->setChecked(false);
            group->setExclusive(true);
        }
    });
}

void CSettingBinder::Choice(QComboBox* box, int& field) {
    QObject::connect(box, &QComboBox::activated, owner_, [&field](int index) {
        if (index >= 0) field = index;
    });
    fills_.push_back([box, &field] {
        const QSignalBlocker b(box);
        box->setCurrentIndex(field >= 0 && field < box->count() ? field : -1);
    });
}

void CSettingBinder::Spin(QSpinBox* box, int& field) {
    QObject::connect(box, &QSpinBox::valueChanged, owner_, [&field](int v) { field = v; });
    fills_.push_back([box, &field] {
        const QSignalBlocker b(box);
        box->setValue(field);
    });
}

void CSettingBinder::Text(QLineEdit* edit, std::string& field, bool trimmed) {
    QObject::connect(edit, &QLineEdit::textChanged, owner_, [&field, trimmed](const QString& t) {
        field = (trimmed ? t.trimmed() : t).toStdString();
    });
    fills_.push_back([edit, &field] {
        const QSignalBlocker b(edit);
        edit->setText(QString::fromStdString(field));
    });
}

void CSettingBinder::Fill() {
    for (auto& f : fills_) f();
}

}  // namespace qv
