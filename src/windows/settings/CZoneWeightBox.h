#pragma once
// A group box of five rows (zone name, a number edit of up to three digits, a slider 0 ... 100)
// that edits how often each body zone is chosen for random attacks or blocks. The edit and the
// slider of a zone stay in step through CHitBox, which holds the rules.

#include <QGroupBox>
#include <array>

#include "battles/CHitBox.h"

class QLabel;
class QLineEdit;
class QSlider;

namespace qv {

class CZoneWeightBox : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kZones = CHitBox::kZones;
    using Values = std::array<int, kZones>;

    explicit CZoneWeightBox(const QString& title, QWidget* parent = nullptr);

    void SetValues(const Values& values);
    Values GetValues() const;

    QLineEdit* Edit(int zone) const { return edits_[static_cast<std::size_t>(zone)]; }
    QSlider* Slider(int zone) const { return sliders_[static_cast<std::size_t>(zone)]; }

signals:
    void valuesChanged();

private:
    void OnSlider(int zone, int position);
    void OnEdit(int zone, const QString& text);
    void ShowRow(int zone);

    CHitBox box_;
    std::array<QLabel*, kZones> labels_{};
    std::array<QLineEdit*, kZones> edits_{};
    std::array<QSlider*, kZones> sliders_{};
};

}  // namespace qv
