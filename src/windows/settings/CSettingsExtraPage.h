#pragma once
// Page 4 of the settings dialog, "Дополнительные": the Z-window, character information, tabs
// and the program password switches with "Сменить пароль".

#include <QWidget>
#include <functional>

#include "windows/settings/CSettingBinder.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace qv {

class TMyRegistry;

class CSettingsExtraPage : public QWidget {
    Q_OBJECT
public:
    CSettingsExtraPage(TMyRegistry& edited, QWidget* parent = nullptr);
    void Fill();
    // What "Сменить пароль" does (the dialog opens the password change dialog).
    std::function<void()> onChangePassword;

private:
    void UpdateEnabled();

    CSettingBinder bind_;
    QCheckBox* zw_;
    QGroupBox* zwGroup_;
    QCheckBox* secure1_;
    QCheckBox* secure2_;
    QPushButton* change_;
};

}  // namespace qv
