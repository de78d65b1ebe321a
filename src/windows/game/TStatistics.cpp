/*
 * Shows name and value pairs in a read-only two-column table. The rows come from the supplied
 * function, which Reload calls anew on every show and on "Обновить", so the table reflects the
 * moment the window was opened or refreshed.
 */
#include "windows/game/TStatistics.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

TStatistics::TStatistics(std::function<Rows()> rows, QWidget* parent) : QDialog(parent), rows_(std::move(rows)) {
    setObjectName(QStringLiteral("TStatistics"));
    setWindowTitle(QStringLiteral("Статистика"));
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(0, 2, this);
    table_->setHorizontalHeaderLabels({QStringLiteral("Показатель"), QStringLiteral("Значение")});
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(table_, 1);
    auto* row = new QHBoxLayout();
    auto* refresh = new QPushButton(QStringLiteral("Обновить"), this);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    row->addStretch(1);
    row->addWidget(refresh);
    row->addWidget(close);
    layout->addLayout(row);
    connect(refresh, &QPushButton::clicked, this, &TStatistics::Reload);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(440, 300);
}

void TStatistics::showEvent(QShowEvent* event) {
    // Reloads before the base show so the table is already filled when the window appears.
    Reload();
    QDialog::showEvent(event);
}

void TStatistics::Reload() {
    // An empty function leaves the table with no rows.
    const Rows rows = rows_ ? rows_() : Rows();
    // Setting the row count first drops rows left from an earlier, longer load; the setItem calls
    // then replace the items in the rows that remain.
    table_->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        table_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(rows[i].first));
        auto* value = new QTableWidgetItem(rows[i].second);
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(static_cast<int>(i), 1, value);
    }
}

}  // namespace qv
