#pragma once
// Page 3 of the settings dialog, "Онлайн список": sorting on/off, the sort rules, auto refresh.

#include <QWidget>

#include "windows/settings/CSettingBinder.h"

class QCheckBox;

namespace qv {

class CSortRulesBox;
class TMyRegistry;
class TQV;

class CSettingsOnlinePage : public QWidget {
    Q_OBJECT
public:
    CSettingsOnlinePage(TMyRegistry& edited, TQV& data, QWidget* parent = nullptr);
    void Fill();
    CSortRulesBox* Rules() const { return rules_; }

private:
    TQV& data_;
    CSettingBinder bind_;
    QCheckBox* sort_;
    CSortRulesBox* rules_;
};

}  // namespace qv
