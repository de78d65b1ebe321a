#pragma once
// The random strike: one attack zone and one block zone picked by the zone weights of the
// settings, shown by the radio buttons of the two groups. The block buttons cover one, two or
// three zones by the chosen variant. The weights themselves can be opened below.

#include <QWidget>
#include <array>

#include "battles/CRandomHit.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace qv {

class CZoneWeightBox;
class TMyRegistry;

class TRandFrm : public QWidget {
    Q_OBJECT
public:
    explicit TRandFrm(TMyRegistry& settings, QWidget* parent = nullptr);

    // The button: picks and checks an attack and a block button.
    CRandomHit::Choice Generate();
    void ChooseVariant(int variant);
    QComboBox* Variants() const { return variants_; }
    QRadioButton* Attack(int zone) const { return attack_[static_cast<size_t>(zone)]; }
    QRadioButton* Block(int zone) const { return block_[static_cast<size_t>(zone)]; }
    CZoneWeightBox* AttackWeights() const { return attackWeights_; }
    CZoneWeightBox* BlockWeights() const { return blockWeights_; }

private:
    void WeightsChanged();

    TMyRegistry& settings_;
    CRandomHit hits_;
    QComboBox* variants_ = nullptr;
    QPushButton* button_ = nullptr;
    std::array<QRadioButton*, 5> attack_{};
    std::array<QRadioButton*, 5> block_{};
    CZoneWeightBox* attackWeights_ = nullptr;
    CZoneWeightBox* blockWeights_ = nullptr;
};

}  // namespace qv
