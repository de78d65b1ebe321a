/*
 * Dialog editing its own copy of a CBKUser across three tabs: main settings, credit and notes.
 * SetRecord copies a record in and spreads its fields over the controls. WriteBack gathers the
 * controls back into the copy: the login goes through Windows-1251, dates become day counts, and
 * sums are read by TextNumbers. OK runs WriteBack and then accept; Cancel leaves the copy as it
 * was set. The controls must exist before SetRecord runs, so the constructor builds the pages
 * first.
 */
#include "windows/characters/TPersonEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/CLocalizer.h"
#include "core/Cp1251.h"
#include "core/text/TextNumbers.h"

namespace qv {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
// Convert between Windows-1251 byte strings and QString through UTF-8.
QString From1251(const std::string& s) { return QString::fromStdString(Cp1251::ToUtf8(s)); }
std::string To1251(const QString& s) { return Cp1251::FromUtf8(s.toStdString()); }

// Dates are day counts since 30 December 1899, as the record stores them.
const QDate kDayZero(1899, 12, 30);
// floor drops any fraction, so 1.75 gives 31 December 1899 and -0.5 gives 29 December.
QDate DateOf(double days) { return kDayZero.addDays(static_cast<qint64>(std::floor(days))); }
// Returns whole days only, so a time part read in by DateOf is not restored.
double DaysOf(const QDate& d) { return static_cast<double>(kDayZero.daysTo(d)); }

QString Amount(double v) { return v == 0 ? QStringLiteral("0") : QString::number(v, 'g', 12); }

QDateEdit* DateEdit(const QString& name) {
    auto* e = new QDateEdit;
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setAccessibleName(name);
    return e;
}

}  // namespace

TPersonEdit::TPersonEdit(QWidget* parent) : QDialog(parent) {
    setWindowTitle(U("Свойства персонажа"));
    auto* tabs = new QTabWidget;
    tabs->addTab(MainPage(), U("Основные"));
    tabs->addTab(CreditPage(), U("Кредит"));
    notes_ = new QPlainTextEdit;
    notes_->setAccessibleName(U("Информация"));
    tabs->addTab(notes_, U("Информация"));

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(U("Ок"), QDialogButtonBox::AcceptRole);
    buttons->addButton(U("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        WriteBack();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    // Fills the controls from the default-constructed record, so the dialog is consistent even
    // when the caller never sets a record.
    SetRecord(record_);
}

QWidget* TPersonEdit::MainPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* loginBox = new QGroupBox(U(" Имя персонажа (логин) "));
    auto* loginLayout = new QVBoxLayout(loginBox);
    login_ = new QLineEdit;
    login_->setAccessibleName(U("Имя персонажа (логин)"));
    loginLayout->addWidget(login_);
    layout->addWidget(loginBox);

    timer_ = new QCheckBox(U("Обновлять информацию о персонаже по таймеру"));
    layout->addWidget(timer_);
    auto* minutesRow = new QHBoxLayout;
    auto* minutesLabel = new QLabel(U("Значение таймера, мин"));
    minutes_ = new QSpinBox;
    // QSpinBox clamps out-of-range values, so a record holding 0 or 120 minutes shows 1 or 90, and
    // WriteBack stores that value.
    minutes_->setRange(1, 90);
    minutes_->setAccessibleName(minutesLabel->text());
    minutesLabel->setBuddy(minutes_);
    minutesRow->addSpacing(20);
    minutesRow->addWidget(minutesLabel);
    minutesRow->addWidget(minutes_);
    minutesRow->addStretch();
    layout->addLayout(minutesRow);
    // The minutes box is enabled only while the timer is checked; SetRecord sets this state itself
    // because the signal fires only on a change.
    connect(timer_, &QCheckBox::toggled, minutes_, &QWidget::setEnabled);

    notify_ = new QListWidget;
    notify_->setAccessibleName(U("Уведомления"));
    // Makes one checkable item per line of language text 279. SetRecord and WriteBack touch only
    // the first five items.
    for (const QString& line : QString::fromStdString(LangText(279)).split('\n')) {
        auto* item = new QListWidgetItem(line.trimmed(), notify_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(notify_);
    return page;
}

QWidget* TPersonEdit::CreditPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* kind = new QGroupBox(U(" Вид кредита "));
    auto* kindLayout = new QHBoxLayout(kind);
    lentToMe_ = new QRadioButton(U("Выдан мне"));
    lentByMe_ = new QRadioButton(U("Выдан мною"));
    // The group is owned by the kind box, and ids 0 and 1 match the record's CreditKind values.
    auto* group = new QButtonGroup(kind);
    group->addButton(lentToMe_, 0);
    group->addButton(lentByMe_, 1);
    kindLayout->addWidget(lentToMe_);
    kindLayout->addWidget(lentByMe_);
    kindLayout->addStretch();
    layout->addWidget(kind);

    // Builds a titled box with a sum edit and a date editor, handing both back through the
    // reference parameters; their accessible names join the trimmed title to the field name.
    auto pair = [&](const char* title, QLineEdit*& sum, QDateEdit*& date) {
        auto* box = new QGroupBox(U(title));
        auto* form = new QFormLayout(box);
        sum = new QLineEdit;
        sum->setAccessibleName(U(title).trimmed() + U(": Сумма"));
        date = DateEdit(U(title).trimmed() + U(": Дата"));
        form->addRow(U("Сумма"), sum);
        form->addRow(U("Дата"), date);
        layout->addWidget(box);
    };
    pair(" Получено ", creditSum_, creditDate_);
    pair(" Выплата ", repaySum_, repayDate_);
    repaid_ = new QCheckBox(U("Кредит погашен"));
    layout->addWidget(repaid_);
    layout->addStretch();
    return page;
}

void TPersonEdit::SetRecord(const CBKUser& user) {
    record_ = user;
    // The dialog's copy carries no update callback, so editing it notifies nobody.
    record_.OnUpdate = nullptr;
    login_->setText(From1251(user.Login));
    timer_->setChecked(user.TimerEnabled > 0);
    minutes_->setValue(user.TimerMinutes);
    minutes_->setEnabled(timer_->isChecked());
    for (int i = 0; i < notify_->count() && i < 5; ++i)
        notify_->item(i)->setCheckState(user.Notify[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    // An exclusive group cannot show "none selected" without this.
    lentToMe_->group()->setExclusive(false);
    // With any CreditKind other than 0 or 1, both buttons stay unchecked.
    lentToMe_->setChecked(user.CreditKind == 0);
    lentByMe_->setChecked(user.CreditKind == 1);
    lentToMe_->group()->setExclusive(true);
    creditSum_->setText(Amount(user.CreditSum));
    creditDate_->setDate(DateOf(user.CreditDate));
    repaySum_->setText(Amount(user.RepaySum));
    repayDate_->setDate(DateOf(user.RepayDate));
    repaid_->setChecked(user.CreditRepaid != 0);
    notes_->setPlainText(QString::fromStdString(user.Notes));
}

void TPersonEdit::WriteBack() {
    // The login is trimmed and stored in Windows-1251, the encoding SetRecord reads it from.
    record_.Login = To1251(login_->text().trimmed());
    record_.TimerEnabled = timer_->isChecked() ? 1 : 0;
    record_.TimerMinutes = minutes_->value();
    for (int i = 0; i < notify_->count() && i < 5; ++i)
        record_.Notify[static_cast<size_t>(i)] = notify_->item(i)->checkState() == Qt::Checked ? 1 : 0;
    // When neither button is checked the kind is -1, the value that SetRecord shows as none
    // selected.
    record_.CreditKind = lentToMe_->isChecked() ? 0 : lentByMe_->isChecked() ? 1 : -1;
    // Sums go back through TextNumbers::ReadDecimal, the inverse of the text Amount shows.
    record_.CreditSum = TextNumbers::ReadDecimal(creditSum_->text().toStdString(), 0);
    record_.CreditDate = DaysOf(creditDate_->date());
    record_.RepaySum = TextNumbers::ReadDecimal(repaySum_->text().toStdString(), 0);
    record_.RepayDate = DaysOf(repayDate_->date());
    record_.CreditRepaid = repaid_->isChecked() ? 1 : 0;
    // Notes are stored as the UTF-8 text SetRecord reads with fromStdString, unlike the login.
    record_.Notes = notes_->toPlainText().toStdString();
}

}  // namespace qv
