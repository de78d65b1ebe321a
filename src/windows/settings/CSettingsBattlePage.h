#pragma once
// Page 5 of the settings dialog, "Поединок": the strike and block zone weights, guaranteed hit,
// the battle-start message.

#include <QWidget>

#include "windows/settings/CSettingBinder.h"

namespace qv {

class CZoneWeightBox;
class TMyRegistry;

class CSettingsBattlePage : public QWidget {
    Q_OBJECT
public:
    CSettingsBattlePage(TMyRegistry& edited, QWidget* parent = nullptr);
    void Fill();
    CZoneWeightBox* Strike() const { return strike_; }
    CZoneWeightBox* Block() const { return block_; }

private:
    TMyRegistry& edited_;
    CSettingBinder bind_;
    CZoneWeightBox* strike_;
    CZoneWeightBox* block_;
};

}  // namespace qv
