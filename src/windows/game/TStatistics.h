#pragma once
// "Статистика ...": what the program keeps: accounts, battle templates, days of battle
// records, chat log files and the picture cache.

#include <QDialog>
#include <functional>
#include <utility>
#include <vector>

class QTableWidget;

namespace qv {

class TStatistics : public QDialog {
    Q_OBJECT
public:
    using Rows = std::vector<std::pair<QString, QString>>;
    // rows: read at each show.
    TStatistics(std::function<Rows()> rows, QWidget* parent = nullptr);
    void Reload();
    QTableWidget* Table() const { return table_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<Rows()> rows_;
    QTableWidget* table_ = nullptr;
};

}  // namespace qv
