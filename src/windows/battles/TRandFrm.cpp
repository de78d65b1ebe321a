/*
 * Builds a small always-on-top tool window that picks an attack zone and a block zone and checks
 * the matching radio buttons. CRandomHit (hits_) supplies the texts, the block variants and the
 * choice, and Generate hands it the settings. The zone weight boxes start from the settings' s1…s5
 * and b1…b5 and write every change straight back to them. The block buttons get their texts only
 * from ChooseVariant, which the constructor calls with 0 at its end.
 */
#include "windows/battles/TRandFrm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/CLocalizer.h"
#include "core/TMyRegistry.h"
#include "windows/settings/CZoneWeightBox.h"

namespace qv {

namespace {
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
}  // namespace

TRandFrm::TRandFrm(TMyRegistry& settings, QWidget* parent) : QWidget(parent), settings_(settings) {
    setWindowTitle(Q(LangText(CRandomHit::kTitle)));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);

    button_ = new QPushButton(Q(LangText(CRandomHit::kButton)));
    connect(button_, &QPushButton::clicked, this, [this] { Generate(); });
    variants_ = new QComboBox;
    variants_->setAccessibleName(Q(LangText(CRandomHit::kBlockGroup)));
    // The combo's index is the variant number handed to hits_.ChooseVariant.
    for (const std::string& v : hits_.Variants()) variants_->addItem(Q(v));
    // It is connected after filling, so adding the first item does not call ChooseVariant before
    // the buttons exist.
    connect(variants_, &QComboBox::currentIndexChanged, this, &TRandFrm::ChooseVariant);

    // Makes five radio buttons in a box, made exclusive by a QButtonGroup the box owns, and stores
    // them in the given array; their texts are set afterwards.
    auto group = [](const QString& title, std::array<QRadioButton*, 5>& buttons) {
        auto* box = new QGroupBox(title);
        auto* layout = new QVBoxLayout(box);
        layout->setSpacing(2);
        auto* exclusive = new QButtonGroup(box);
        for (size_t z = 0; z < buttons.size(); ++z) {
            buttons[z] = new QRadioButton;
            exclusive->addButton(buttons[z]);
            layout->addWidget(buttons[z]);
        }
        return box;
    };
    auto* attackBox = group(Q(LangText(CRandomHit::kAttackGroup)), attack_);
    auto* blockBox = group(Q(LangText(CRandomHit::kBlockGroup)), block_);
    // Attack texts are fixed, while block texts change with the variant and are set in
    // ChooseVariant.
    for (size_t z = 0; z < attack_.size(); ++z) attack_[z]->setText(Q(hits_.AttackTexts()[z]));

    auto* weightsButton = new QToolButton;
    weightsButton->setText(QString::fromUtf8("Веса зон"));
    weightsButton->setCheckable(true);
    weightsButton->setArrowType(Qt::DownArrow);
    weightsButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* weights = new QWidget;
    auto* weightsLayout = new QHBoxLayout(weights);
    weightsLayout->setContentsMargins(0, 0, 0, 0);
    attackWeights_ = new CZoneWeightBox(Q(LangText(CRandomHit::kAttackGroup)));
    blockWeights_ = new CZoneWeightBox(Q(LangText(CRandomHit::kBlockGroup)));
    // Weights go zone by zone: s1…s5 for attack, b1…b5 for block.
    attackWeights_->SetValues({settings_.s1, settings_.s2, settings_.s3, settings_.s4, settings_.s5});
    blockWeights_->SetValues({settings_.b1, settings_.b2, settings_.b3, settings_.b4, settings_.b5});
    connect(attackWeights_, &CZoneWeightBox::valuesChanged, this, &TRandFrm::WeightsChanged);
    connect(blockWeights_, &CZoneWeightBox::valuesChanged, this, &TRandFrm::WeightsChanged);
    weightsLayout->addWidget(attackWeights_);
    weightsLayout->addWidget(blockWeights_);
    // The weights start folded away, and the tool button shows or hides them.
    weights->hide();
    connect(weightsButton, &QToolButton::toggled, this, [this, weights, weightsButton](bool on) {
        weights->setVisible(on);
        weightsButton->setArrowType(on ? Qt::UpArrow : Qt::DownArrow);
        // Under the fixed-size layout, adjustSize makes the window grow or shrink to fit the shown
        // or hidden weights.
        adjustSize();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(button_);
    top->addWidget(variants_, 1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(attackBox);
    groups->addWidget(blockBox);
    auto* layout = new QVBoxLayout(this);
    // SetFixedSize keeps the window at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addWidget(weightsButton, 0, Qt::AlignLeft);
    layout->addWidget(weights);
    ChooseVariant(0);
}

void TRandFrm::ChooseVariant(int variant) {
    // The combo sends -1 when it has no current item; that case is treated as variant 0.
    if (variant < 0) variant = 0;
    hits_.ChooseVariant(variant);
    for (size_t z = 0; z < block_.size(); ++z) block_[z]->setText(Q(hits_.BlockTexts()[z]));
}

void TRandFrm::WeightsChanged() {
    const auto a = attackWeights_->GetValues();
    const auto b = blockWeights_->GetValues();
    // A change in either box writes all ten weights back to the settings at once.
    settings_.s1 = a[0], settings_.s2 = a[1], settings_.s3 = a[2], settings_.s4 = a[3], settings_.s5 = a[4];
    settings_.b1 = b[0], settings_.b2 = b[1], settings_.b3 = b[2], settings_.b4 = b[3], settings_.b5 = b[4];
}

CRandomHit::Choice TRandFrm::Generate() {
    const CRandomHit::Choice c = hits_.Generate(settings_);
    // Checking the chosen buttons unchecks the others in their exclusive groups.
    Attack(c.attackButton)->setChecked(true);
    Block(c.blockButton)->setChecked(true);
    return c;
}

}  // namespace qv
