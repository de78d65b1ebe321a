#pragma once
// Charts of the battle diary over a chosen range of days: battles per day (wins, losses and
// draws stacked), and experience and damage per day. The numbers come from CBattleChartSeries;
// this window only draws them.

#include <QWidget>
#include <vector>

#include "battles/CBattleChartSeries.h"

class QChart;
class QChartView;
class QDateEdit;
class QLabel;

namespace qv {

class CBattleDiary;

class TBattleChartsFrm : public QWidget {
    Q_OBJECT
public:
    explicit TBattleChartsFrm(CBattleDiary& diary, QWidget* parent = nullptr);

    // Shows from..to (both included); the date boxes follow.
    void SetRange(const CBattleChartSeries::Date& from, const CBattleChartSeries::Date& to);
    // The last 30 days of the diary (ending at its last battle day), or of today when empty.
    void ShowRecent();
    // The whole diary.
    void ShowAll();
    // Draws again from the diary (after it changed).
    void Refresh();

    const std::vector<CBattleChartSeries::Day>& Days() const { return days_; }
    QChart* BattlesChart() const { return battles_; }
    QChart* ProgressChart() const { return progress_; }
    QDateEdit* FromEdit() const { return from_; }
    QDateEdit* ToEdit() const { return to_; }
    QLabel* Summary() const { return summary_; }

private:
    void Draw();

    CBattleDiary& diary_;
    std::vector<CBattleChartSeries::Day> days_;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLabel* summary_ = nullptr;
    QChart* battles_ = nullptr;
    QChart* progress_ = nullptr;
    QChartView* battlesView_ = nullptr;
    QChartView* progressView_ = nullptr;
    bool updating_ = false;
};

}  // namespace qv
