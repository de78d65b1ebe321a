/*
 * Each bind connects the control's change signal to a writer for an option or a field, and stores
 * a filler closure in fills_. Fill runs the fillers in bind order. Binds by option name read and
 * write through COptionTable and show the nearest valid value. Field binds use the referenced
 * variable directly. The closures hold references to the row, the settings and the fields, so
 * these must outlive the controls.
 */
#include "windows/settings/CSettingBinder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <stdexcept>

#include "core/COptionTable.h"
#include "core/TMyRegistry.h"

namespace qv {

QString CSettingBinder::Caption(const COptionRow& row) {
    QString caption = QString::fromUtf8(row.caption);
    // A caption that already tells of the restart keeps its own words.
    if (row.afterRestart && !caption.contains(QStringLiteral("перезапуск")))
        caption += QStringLiteral(" (после перезапуска)");
    return caption;
}

QString CSettingBinder::Caption(const char* name) {
    const COptionRow* row = COptionTable::Find(name);
    // An unknown name gives an empty caption instead of throwing as Row does.
    return row ? Caption(*row) : QString();
}

const COptionRow& CSettingBinder::Row(const char* name) const {
    const COptionRow* row = COptionTable::Find(name);
    // Binding by name needs both a row and the edited settings, so a misspelled name, or a binder
    // built with only an owner, throws while the page is being built.
    if (!row || !edited_) throw std::logic_error(std::string("no option to bind: ") + name);
    return *row;
}

void CSettingBinder::Check(QCheckBox* box, const char* name) {
    const COptionRow& row = Row(name);
    TMyRegistry& s = *edited_;
    box->setText(Caption(row));
    // Using the owner as the connection's context drops the writer when the owner is destroyed.
    QObject::connect(box, &QCheckBox::toggled, owner_, [&s, &row](bool on) { COptionTable::SetNumber(s, row, on); });
    fills_.push_back([box, &s, &row] {
        // With the box's signals blocked, filling does not write the option back through the
        // toggled connection.
        const QSignalBlocker b(box);
        box->setChecked(COptionTable::Number(s, row) != 0);
    });
}

void CSettingBinder::Radio(QButtonGroup* group, const char* name) {
    const COptionRow& row = Row(name);
    TMyRegistry& s = *edited_;
    // A button's id must equal its choice index; any id with no button is skipped.
    for (size_t i = 0; i < row.choices.size(); ++i)
        if (QAbstractButton* button = group->button(static_cast<int>(i))) button->setText(QString::fromUtf8(row.choices[i]));
    QObject::connect(group, &QButtonGroup::idToggled, owner_, [&s, &row](int id, bool on) {
        // idToggled also fires for the button that turns off, so only the one turning on writes
        // its id.
        if (on) COptionTable::SetNumber(s, row, id);
    });
    fills_.push_back([group, &s, &row] {
        const QSignalBlocker b(group);
        if (QAbstractButton* button = group->button(COptionTable::Nearest(row, COptionTable::Number(s, row))))
            button->setChecked(true);
    });
}

void CSettingBinder::Choice(QComboBox* box, const char* name) {
    const COptionRow& row = Row(name);
    TMyRegistry& s = *edited_;
    if (!row.choices.empty()) {
        box->clear();
        for (const char* choice : row.choices) box->addItem(QString::fromUtf8(choice));
    }
    box->setAccessibleName(Caption(row).trimmed());
    // activated fires only on a user's choice, not on setCurrentIndex, so filling never writes the
    // option.
    QObject::connect(box, &QComboBox::activated, owner_, [&s, &row](int index) {
        if (index >= 0) COptionTable::SetNumber(s, row, index);
    });
    fills_.push_back([box, &s, &row] {
        const QSignalBlocker b(box);
        const int count = box->count();
        // The nearest value is clamped to the entries: with 3 entries a nearest value of 7 shows
        // index 2, and an empty box gets -1.
        box->setCurrentIndex(count == 0 ? -1 : std::clamp(COptionTable::Nearest(row, COptionTable::Number(s, row)), 0, count - 1));
    });
}

void CSettingBinder::Spin(QSpinBox* box, const char* name) {
    const COptionRow& row = Row(name);
    TMyRegistry& s = *edited_;
    // Without a range the box keeps its own limits, and setValue in the filler clamps to them.
    if (row.HasRange()) box->setRange(row.min, row.max);
    box->setAccessibleName(Caption(row).trimmed());
    QObject::connect(box, &QSpinBox::valueChanged, owner_, [&s, &row](int v) { COptionTable::SetNumber(s, row, v); });
    fills_.push_back([box, &s, &row] {
        const QSignalBlocker b(box);
        box->setValue(COptionTable::Nearest(row, COptionTable::Number(s, row)));
    });
}

void CSettingBinder::Text(QLineEdit* edit, const char* name, bool trimmed) {
    const COptionRow& row = Row(name);
    TMyRegistry& s = *edited_;
    edit->setAccessibleName(Caption(row).trimmed());
    QObject::connect(edit, &QLineEdit::textChanged, owner_, [&s, &row, trimmed](const QString& t) {
        // Every edit writes the option at once through Take.
        COptionTable::Take(s, row, (trimmed ? t.trimmed() : t).toStdString());
    });
    fills_.push_back([edit, &s, &row] {
        const QSignalBlocker b(edit);
        edit->setText(QString::fromStdString(COptionTable::Text(s, row)));
    });
}

void CSettingBinder::Check(QCheckBox* box, int& field) {
    // Field binds skip the option table: there is no caption, no range and no nearest value.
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
        // Unlike the bind by name, a field that is out of range shows no entry instead of the
        // nearest one.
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
