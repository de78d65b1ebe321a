#pragma once
// "Рассчёт стоимости вещей ...": the price of a lot of items: price x quantity per row, a
// discount or mark-up in percent, and the total.

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QTableWidget;

namespace qv {

class TPriceCalc : public QDialog {
    Q_OBJECT
public:
    explicit TPriceCalc(QWidget* parent = nullptr);

    void AddRow(const QString& item, double price, int count);
    // The sum of price x quantity over the rows, changed by the percent (negative: discount),
    // rounded to kopecks.
    double Total() const;
    QTableWidget* Table() const { return table_; }
    QDoubleSpinBox* Percent() const { return percent_; }
    QLabel* TotalLabel() const { return total_; }

private:
    void Recalculate();

    QTableWidget* table_ = nullptr;
    QDoubleSpinBox* percent_ = nullptr;
    QLabel* total_ = nullptr;
    bool updating_ = false;
};

}  // namespace qv
