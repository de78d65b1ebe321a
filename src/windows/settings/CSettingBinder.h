#pragma once
// Binds controls of a settings page to the options of the settings object the dialog edits:
// every change writes the option at once, Fill() sets every control from the options again.
// Bound by an option's name, a control takes its caption, range and choices from the option's
// row (core/COptionTable); a stored value outside them shows as the nearest one (and is written
// only when the player changes the control).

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
class QString;

namespace qv {

struct COptionRow;
class TMyRegistry;

class CSettingBinder {
public:
    explicit CSettingBinder(QObject* owner) : owner_(owner) {}
    CSettingBinder(QObject* owner, TMyRegistry& edited) : owner_(owner), edited_(&edited) {}

    // The caption the dialog shows for an option: its row's, with "после перезапуска" when it
    // takes effect only at the next start.
    static QString Caption(const COptionRow& row);
    static QString Caption(const char* name);

    // By option name (the binder must have been given the edited settings).
    void Check(QCheckBox* box, const char* name);
    // Buttons get the row's choices as captions (ids 0, 1, 2 …).
    void Radio(QButtonGroup* group, const char* name);
    // Entries are the row's choices; a row without choices keeps the entries the page puts in.
    void Choice(QComboBox* box, const char* name);
    void Spin(QSpinBox* box, const char* name);
    void Text(QLineEdit* edit, const char* name, bool trimmed = false);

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
    const COptionRow& Row(const char* name) const;

    QObject* owner_;
    TMyRegistry* edited_ = nullptr;
    std::vector<std::function<void()>> fills_;
};

}  // namespace qv
