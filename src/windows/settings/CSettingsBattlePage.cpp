/*
 * Builds the battle page: two zone-weight boxes, for strike and for block, and two check boxes
 * bound by option name. Fill lets the binder set the check boxes, then copies the five strike
 * weights and the five block weights from the edited settings into the boxes.
 */
#include "windows/settings/CSettingsBattlePage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "core/TMyRegistry.h"
#include "windows/settings/CZoneWeightBox.h"

namespace qv {

CSettingsBattlePage::CSettingsBattlePage(TMyRegistry& s, QWidget* parent) : QWidget(parent), edited_(s), bind_(this, s) {
    strike_ = new CZoneWeightBox(QStringLiteral(" Настройка удара "), this);
    block_ = new CZoneWeightBox(QStringLiteral(" Настройка блока "), this);
    strike_->setMinimumWidth(214);
    block_->setMinimumWidth(214);
    auto* guarant = new QCheckBox(QStringLiteral("Гарантированное попадание"), this);
    auto* reminder = new QCheckBox(QStringLiteral("Всплывающее сообщение при начале поединка"), this);
    auto* note = new QLabel(QStringLiteral("Число у зоны — её вес: чем оно больше, тем чаще зона выбирается для "
                                           "случайного удара или блока. Зона с весом 0 не выбирается, пока у "
                                           "других зон вес больше нуля."),
                            this);
    note->setWordWrap(true);
    note->setEnabled(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(strike_, 0, 0, Qt::AlignTop);
    grid->addWidget(block_, 0, 1, Qt::AlignTop);
    grid->addWidget(guarant, 1, 0, 1, 2);
    grid->addWidget(reminder, 2, 0, 1, 2);
    grid->addWidget(note, 3, 0, 1, 2);
    // Row 4 and column 2 stay empty and take all the stretch, which keeps the content at the top
    // left.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(2, 1);
    bind_.Check(guarant, "autohit/guarant");
    bind_.Check(reminder, "autohit/reminder");
}

void CSettingsBattlePage::Fill() {
    bind_.Fill();
    const TMyRegistry& s = edited_;
    // The zone boxes are not bound: Fill passes s1–s5 and b1–b5 to them in zone order.
    strike_->SetValues({s.s1, s.s2, s.s3, s.s4, s.s5});
    block_->SetValues({s.b1, s.b2, s.b3, s.b4, s.b5});
}

}  // namespace qv
