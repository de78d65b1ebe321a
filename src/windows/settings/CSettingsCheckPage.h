#pragma once
// A settings page that is a column of check boxes (the dungeon and rune-information pages).

#include <QWidget>
#include <utility>
#include <vector>

#include "windows/settings/CSettingBinder.h"

class QCheckBox;

namespace qv {
class TMyRegistry;
}

namespace qv {

class CSettingsCheckPage : public QWidget {
    Q_OBJECT
public:
    explicit CSettingsCheckPage(TMyRegistry& edited, QWidget* parent = nullptr);
    // A check box bound to the field.
    QCheckBox* Add(const char* option);  // an option's check box, captioned by its row
    // A check box that is shown disabled and edits nothing.
    QCheckBox* AddInactive(const QString& text);
    void Fill() { bind_.Fill(); }

private:
    CSettingBinder bind_;
};

}  // namespace qv
