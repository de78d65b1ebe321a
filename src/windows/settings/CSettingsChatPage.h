#pragma once
// Page 2 of the settings dialog, "Чат": the chat's state at entry, chat extras, chat tabs.

#include <QWidget>

#include "windows/settings/CSettingBinder.h"

namespace qv {

class TMyRegistry;

class CSettingsChatPage : public QWidget {
    Q_OBJECT
public:
    CSettingsChatPage(TMyRegistry& edited, QWidget* parent = nullptr);
    void Fill() { bind_.Fill(); }

private:
    CSettingBinder bind_;
};

}  // namespace qv
