#pragma once
// "Особый ...": a zoom of the user's choice, 25 ... 500 percent.

#include <QDialog>

class QSlider;
class QSpinBox;

namespace qv {

class TCustomZoomFrm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinimum = 25;
    static constexpr int kMaximum = 500;

    explicit TCustomZoomFrm(QWidget* parent = nullptr);
    // Clamped into the allowed range.
    void SetPercent(int percent);
    int Percent() const;
    QSpinBox* Box() const { return box_; }

private:
    QSpinBox* box_ = nullptr;
    QSlider* slider_ = nullptr;
};

}  // namespace qv
