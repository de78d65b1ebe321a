/*
 * Shows a CHitBox as one row per zone: a label, a digit edit and a slider from 0 to 100. The
 * values live only in box_. An edit or a slider move goes to box_, then ShowRow writes the row's
 * text and position back into both controls, and then valuesChanged is emitted. SetValues and
 * GetValues pass whole arrays through box_.
 */
#include "windows/settings/CZoneWeightBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>

namespace qv {

CZoneWeightBox::CZoneWeightBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // Digits only, at most three: the rest (range 0 ... 100) is CHitBox's clamp.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this);
    for (int z = 0; z < kZones; ++z) {
        const auto i = static_cast<std::size_t>(z);
        const QString name = QString::fromStdString(CHitBox::ZoneNames()[i]);
        auto* label = new QLabel(name, this);
        auto* edit = new QLineEdit(this);
        edit->setValidator(digits);
        edit->setMaxLength(3);
        edit->setFixedWidth(40);
        edit->setAccessibleName(title.trimmed() + QStringLiteral(": ") + name);
        label->setBuddy(edit);
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 100);
        slider->setTickInterval(10);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setPageStep(10);
        slider->setMinimumWidth(80);
        slider->setAccessibleName(title.trimmed() + QStringLiteral(": ") + name);
        grid->addWidget(label, z, 0);
        grid->addWidget(edit, z, 1);
        grid->addWidget(slider, z, 2);
        labels_[i] = label;
        edits_[i] = edit;
        sliders_[i] = slider;
        // Each lambda captures its own zone number z.
        connect(slider, &QSlider::valueChanged, this, [this, z](int v) { OnSlider(z, v); });
        connect(edit, &QLineEdit::textEdited, this, [this, z](const QString& t) { OnEdit(z, t); });
        // Shows box_'s starting values before any SetValues call.
        ShowRow(z);
    }
    grid->setColumnStretch(2, 1);
}

void CZoneWeightBox::ShowRow(int zone) {
    const auto i = static_cast<std::size_t>(zone);
    const CHitBox::Row& row = box_.RowAt(zone);
    // Blocked while written so that the two controls do not call each other.
    const QSignalBlocker blockEdit(edits_[i]);
    const QSignalBlocker blockSlider(sliders_[i]);
    const QString text = QString::fromStdString(row.editText);
    // The text is set only when it differs, because setText moves the cursor to the end while the
    // user is typing.
    if (edits_[i]->text() != text) edits_[i]->setText(text);
    sliders_[i]->setValue(row.trackPosition);
}

// box_ may adjust the position, and ShowRow then shows box_'s result in both the slider and the
// edit.
void CZoneWeightBox::OnSlider(int zone, int position) {
    box_.TrackChanged(zone, position);
    ShowRow(zone);
    emit valuesChanged();
}

// The text is passed to box_ as typed, and ShowRow then shows the edit text and slider position
// that box_ derives from it.
void CZoneWeightBox::OnEdit(int zone, const QString& text) {
    box_.EditChanged(zone, text.toStdString());
    ShowRow(zone);
    emit valuesChanged();
}

// valuesChanged is emitted once, after all rows are shown, even when nothing changed.
void CZoneWeightBox::SetValues(const Values& values) {
    box_.SetValues(values);
    for (int z = 0; z < kZones; ++z) ShowRow(z);
    emit valuesChanged();
}

CZoneWeightBox::Values CZoneWeightBox::GetValues() const { return box_.GetValues(); }

}  // namespace qv
