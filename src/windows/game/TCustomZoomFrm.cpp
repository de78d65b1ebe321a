/*
 * A dialog for a page zoom in percent, shown in a spin box and a slider that move together, within
 * kMinimum and kMaximum. The caller sets the start value with SetPercent and, after exec, reads
 * the result with Percent.
 */
#include "windows/game/TCustomZoomFrm.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv {

TCustomZoomFrm::TCustomZoomFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TCustomZoomFrm"));
    setWindowTitle(QStringLiteral("Масштаб"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    auto* label = new QLabel(QStringLiteral("Масштаб страницы:"), this);
    box_ = new QSpinBox(this);
    box_->setRange(kMinimum, kMaximum);
    box_->setSuffix(QStringLiteral(" %"));
    box_->setSingleStep(5);
    label->setBuddy(box_);
    row->addWidget(label);
    row->addWidget(box_);
    layout->addLayout(row);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(kMinimum, kMaximum);
    slider_->setAccessibleName(QStringLiteral("Масштаб страницы"));
    layout->addWidget(slider_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Применить"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    layout->addWidget(buttons);
    // Each control sets the other. Qt's setValue sends no signal when the value is unchanged, so
    // the round trip stops after one step.
    connect(box_, &QSpinBox::valueChanged, slider_, &QSlider::setValue);
    connect(slider_, &QSlider::valueChanged, box_, &QSpinBox::setValue);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Opens at 100 percent until the caller sets another value.
    SetPercent(100);
}

// Clamped into the range, so 0 gives 25 and 900 gives 500. The slider follows through the
// connection above.
void TCustomZoomFrm::SetPercent(int percent) { box_->setValue(qBound(kMinimum, percent, kMaximum)); }
int TCustomZoomFrm::Percent() const { return box_->value(); }

}  // namespace qv
