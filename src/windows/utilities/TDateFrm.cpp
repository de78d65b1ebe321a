/*
 * Date and time picker: one list row per pattern from CDateTimeFormat::Patterns. Each row shows
 * its pattern formatted at the time given to the constructor and stores the pattern itself in the
 * row's UserRole data. Pattern reads the current row's stored pattern, and Text formats it again
 * at that same fixed time, so the inserted text matches the example shown. Double-clicking a row
 * accepts like OK.
 */
#include "windows/utilities/TDateFrm.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CDateTimeFormat.h"

namespace qv {

TDateFrm::TDateFrm(std::time_t now, QWidget* parent) : QDialog(parent), now_(now) {
    setWindowTitle(QStringLiteral("Вставить дату и время"));
    list_ = new QListWidget(this);
    list_->setAccessibleName(QStringLiteral("Формат даты и времени"));
    for (const std::string& pattern : CDateTimeFormat::Patterns()) {
        // now_ is fixed at construction, so every example shows the same moment.
        auto* item = new QListWidgetItem(QString::fromStdString(CDateTimeFormat::FormatLocal(pattern, now_)), list_);
        item->setData(Qt::UserRole, QString::fromStdString(pattern));
    }
    // The first row is preselected, so OK without a click yields the first pattern; with no
    // patterns there is no current item.
    list_->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    // Room for one row more than the list holds: 9 rows of 20 pixels, for example, ask for 200
    // pixels.
    list_->setMinimumHeight(list_->sizeHintForRow(0) * (list_->count() + 1));
}

std::string TDateFrm::Pattern() const {
    const QListWidgetItem* item = list_->currentItem();
    // A null current item, for example in an empty list, gives "".
    return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

QString TDateFrm::Text() const {
    const std::string pattern = Pattern();
    // Formats with the stored now_, not the current clock, so the text equals the row's example.
    return pattern.empty() ? QString() : QString::fromStdString(CDateTimeFormat::FormatLocal(pattern, now_));
}

}  // namespace qv
