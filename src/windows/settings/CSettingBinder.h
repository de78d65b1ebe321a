#pragma once
// Binds controls of a settings page to fields of the settings object the dialog edits: every
// change writes the field at once, Fill() sets every control from the fields again.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace qv {

class CSettingBinder {
public:
    explicit CSettingBinder(QObject* owner) : owner_(owner) {}

    void Check(QCheckBox* box, int& field);
    void Check(QCheckBox* box, bool& field);
    // Buttons of a group with ids 0, 1, 2, ...: the field is the id of the checked one.
    void Radio(QButtonGroup* group, int& field);
    // The field is the chosen entry's position; a value out of range shows no entry.
    void Choice(QComboBox* box, int& field);
    void Spin(QSpinBox* box, int& field);
    // UTF-8 text; trimmed when asked.
    void Text(QLineEdit* edit, std::string& field, bool trimmed = false);

    // Sets every bound control from its field (signals blocked).
    void Fill();

private:
    QObject* owner_;
    std::vector<std::function<void()>> fills_;
};

}  // namespace qv
