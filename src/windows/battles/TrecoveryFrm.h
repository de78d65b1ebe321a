#pragma once
// The recovery timer window: maximum and current hit points, two notice thresholds, the state,
// the time left to full recovery and the bar. The counting is the core's CRecoveryTimer; its
// notices go to the notification pop-up.

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class CRecoveryBar;
class CRecoveryTimer;
class GameSession;
class TimerFactory;

class TrecoveryFrm : public QWidget {
    Q_OBJECT
public:
    TrecoveryFrm(const GameSession& session, TimerFactory& timers, QWidget* parent = nullptr);
    ~TrecoveryFrm() override;

    CRecoveryTimer& Timer() { return *timer_; }
    QLineEdit* Edit(int i) const { return edits_[i]; }
    QCheckBox* Check(int i) const { return i == 0 ? ch1_ : ch2_; }
    QPushButton* Button() const { return button_; }
    QLabel* Value() const { return value_; }
    QLabel* TimeLeft() const { return time_; }
    // "Взять данные с сервера".
    void TakeDataFromGame();
    // On opening: the character's reported hit points replace the defaults (when the game has
    // reported them and the timer is stopped).
    void TakeKnownGameData();

private:
    void Inputs();
    void Show();

    const GameSession& session_;
    std::unique_ptr<CRecoveryTimer> timer_;
    QLineEdit* edits_[4] = {};
    QCheckBox* ch1_ = nullptr;
    QCheckBox* ch2_ = nullptr;
    QLabel* value_ = nullptr;
    QLabel* time_ = nullptr;
    QPushButton* button_ = nullptr;
    CRecoveryBar* bar_ = nullptr;
};

}  // namespace qv
