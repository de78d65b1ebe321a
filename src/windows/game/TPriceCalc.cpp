/*
 * Builds an editable table of item, price and quantity with a read-only sum per row, plus a
 * percent spin box and a bold total label below it. Every edit, every row added or removed and
 * every percent change ends in Recalculate, which rewrites each row's sum and the total label.
 * Total works out the same figure from the cells, so it can be read without the window. The
 * updating_ flag keeps the cell writes made by AddRow and Recalculate from entering Recalculate
 * again through itemChanged.
 */
#include "windows/game/TPriceCalc.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace qv {

namespace {
enum Column { kItem, kPrice, kCount, kSum };
// Reads a cell as a positive number and accepts a comma as the decimal mark. A missing cell, text
// that does not parse, infinity, NaN, zero or a negative value all count as 0, so a bad cell adds
// nothing.
double Number(const QTableWidgetItem* item) {
    if (!item) return 0;
    bool ok = false;
    const double v = QString(item->text()).replace(',', '.').trimmed().toDouble(&ok);
    return ok && std::isfinite(v) && v > 0 ? v : 0;
}
QString Money(double v) { return QString::number(v, 'f', 2); }
}  // namespace

TPriceCalc::TPriceCalc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TPriceCalc"));
    setWindowTitle(QStringLiteral("Рассчёт стоимости вещей"));
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(0, 4, this);
    table_->setHorizontalHeaderLabels({QStringLiteral("Вещь"), QStringLiteral("Цена, кр."), QStringLiteral("Кол-во"),
                                       QStringLiteral("Сумма, кр.")});
    table_->horizontalHeader()->setSectionResizeMode(kItem, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    layout->addWidget(table_, 1);

    auto* rowButtons = new QHBoxLayout();
    auto* add = new QPushButton(QStringLiteral("Добавить строку"), this);
    auto* remove = new QPushButton(QStringLiteral("Удалить строку"), this);
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addStretch(1);
    layout->addLayout(rowButtons);

    auto* form = new QFormLayout();
    percent_ = new QDoubleSpinBox(this);
    percent_->setRange(-100, 1000);
    percent_->setSuffix(QStringLiteral(" %"));
    percent_->setDecimals(1);
    form->addRow(QStringLiteral("Скидка (−) или наценка (+):"), percent_);
    total_ = new QLabel(this);
    QFont bold = total_->font();
    bold.setBold(true);
    total_->setFont(bold);
    form->addRow(QStringLiteral("Итого:"), total_);
    layout->addLayout(form);

    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(add, &QPushButton::clicked, this, [this] { AddRow(QString(), 0, 1); });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (table_->currentRow() >= 0) table_->removeRow(table_->currentRow());
        Recalculate();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(table_, &QTableWidget::itemChanged, this, [this] { Recalculate(); });
    connect(percent_, &QDoubleSpinBox::valueChanged, this, [this] { Recalculate(); });
    // Starts with one empty row so there is a cell to type into at once.
    AddRow(QString(), 0, 1);
    resize(520, 340);
}

void TPriceCalc::AddRow(const QString& item, double price, int count) {
    // Set before the setItem calls because each one emits itemChanged; one Recalculate runs at the
    // end instead of one per cell of a half-built row.
    updating_ = true;
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, kItem, new QTableWidgetItem(item));
    table_->setItem(row, kPrice, new QTableWidgetItem(Money(price)));
    table_->setItem(row, kCount, new QTableWidgetItem(QString::number(count)));
    auto* sum = new QTableWidgetItem();
    sum->setFlags(sum->flags() & ~Qt::ItemIsEditable);
    table_->setItem(row, kSum, sum);
    updating_ = false;
    Recalculate();
}

double TPriceCalc::Total() const {
    double total = 0;
    // Quantity is floored, so "2.9" counts as 2; price "12,5" with quantity "3" adds 37.5.
    for (int r = 0; r < table_->rowCount(); ++r) total += Number(table_->item(r, kPrice)) * std::floor(Number(table_->item(r, kCount)));
    // Applies the percent once to the whole sum and rounds to two decimals: 37.5 at −10 % gives
    // round(3375)/100 = 33.75, and −100 % gives 0.
    return std::round(total * (1 + percent_->value() / 100.0) * 100) / 100;
}

void TPriceCalc::Recalculate() {
    // Writing the sum cells emits itemChanged, which calls back here; the flag makes those nested
    // calls return at once.
    if (updating_) return;
    updating_ = true;
    for (int r = 0; r < table_->rowCount(); ++r)
        if (QTableWidgetItem* sum = table_->item(r, kSum))
            sum->setText(Money(Number(table_->item(r, kPrice)) * std::floor(Number(table_->item(r, kCount)))));
    total_->setText(Money(Total()) + QStringLiteral(" кр."));
    updating_ = false;
}

}  // namespace qv
