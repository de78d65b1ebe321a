#pragma once
// Page 9 of the settings dialog, named after the order's site: the login there.

#include <QWidget>

#include "windows/settings/CSettingBinder.h"

class QCheckBox;
class QLineEdit;

namespace qv {

class TMyRegistry;

class CSettingsOrderPage : public QWidget {
    Q_OBJECT
public:
    CSettingsOrderPage(TMyRegistry& edited, QWidget* parent = nullptr);
    void Fill();

private:
    CSettingBinder bind_;
    QCheckBox* auto_;
    QLineEdit* login_;
    QLineEdit* password_;
};

}  // namespace qv
