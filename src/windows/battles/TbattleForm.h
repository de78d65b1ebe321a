#pragma once
// The battle diary: years, months and days in a tree; the selected day's battles in a list with
// the totals of the selected node; the battle's log and its analysis open in a new tab. Delete
// removes a battle from the diary.

#include <QWidget>

#include <pugixml.hpp>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class CEmptyListHint;

class CBattleDiary;
class IFrame;
class TQV;

class TbattleForm : public QWidget {
    Q_OBJECT
public:
    TbattleForm(CBattleDiary& diary, TQV& data, IFrame& frame, QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return tree_; }
    QTreeWidget* List() const { return list_; }
    // Totals in order: damage, hp, wins, losses, experience.
    QLabel* Total(int i) const { return totals_[i]; }
    QPushButton* LogButton() const { return log_; }
    QPushButton* AnalysisButton() const { return analysis_; }

    // Builds the tree again from the diary (keeps nothing selected).
    void Reload();
    void SelectNode(QTreeWidgetItem* item);
    void OpenLog();
    void OpenAnalysis();
    // Removes the selected battle from the diary.
    void DeleteSelected();
    // The diary's charts (a window of its own, made on first use).
    class TBattleChartsFrm* OpenCharts();

    // The window's caption, also the menu item's.
    static QString Caption();

protected:
    void showEvent(QShowEvent* event) override;

private:
    pugi::xml_node SelectedBattle() const;
    void ShowTotals(pugi::xml_node node);
    void SelectionChanged();

    CBattleDiary& diary_;
    TQV& data_;
    IFrame& frame_;
    QTreeWidget* tree_ = nullptr;
    QTreeWidget* list_ = nullptr;
    CEmptyListHint* listHint_ = nullptr;
    QLabel* totals_[5] = {};
    QPushButton* log_ = nullptr;
    QPushButton* analysis_ = nullptr;
    class TBattleChartsFrm* charts_ = nullptr;
};

}  // namespace qv
