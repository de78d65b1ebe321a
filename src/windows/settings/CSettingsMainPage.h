#pragma once
// Page 1 of the settings dialog, "Основные": accounts, start and window options, the program's
// icon and name.

#include <QWidget>

#include "windows/settings/CSettingBinder.h"

class QComboBox;
class QLabel;
class QSlider;

namespace qv {

class CAccountsBox;
class TMyRegistry;
class TQV;

class CSettingsMainPage : public QWidget {
    Q_OBJECT
public:
    CSettingsMainPage(TMyRegistry& edited, TQV& data, QWidget* parent = nullptr);
    void Fill();
    CAccountsBox* Accounts() const { return accounts_; }

private:
    // The icon's picture and the application's icon follow the slider at once.
    void ShowIcon(int index);

    TMyRegistry& edited_;
    TQV& data_;
    CSettingBinder bind_;
    CAccountsBox* accounts_;
    QComboBox* town_;
    QSlider* icon_;
    QLabel* iconPicture_;
    QLabel* passwordPlace_;  // where the accounts' passwords are kept
};

}  // namespace qv
