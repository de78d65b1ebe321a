/*
 * Lists the logins of the users section beside name and password fields, working through a
 * CAccountList kept as a member. Choosing a row copies that entry into the fields and makes it the
 * active one. Each button changes the list object and then calls Fill, which rebuilds the rows
 * with signals blocked and ends in Select, so the label, fields and active entry follow the row
 * now shown.
 */
#include "windows/settings/CAccountsBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qv {

namespace {
// The explicit size means the bytes are read as UTF-8 up to size(), not up to a terminating zero.
QString U(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
}  // namespace

CAccountsBox::CAccountsBox(pugi::xml_node users, QWidget* parent) : QWidget(parent), accounts_(users) {
    list_ = new QListWidget(this);
    list_->setToolTip(QStringLiteral("Список ников"));
    list_->setAccessibleName(QStringLiteral("Список ников"));
    list_->setMinimumHeight(90);
    active_ = new QLabel(this);
    name_ = new QLineEdit(this);
    name_->setAccessibleName(QStringLiteral("Имя"));
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    password_->setAccessibleName(QStringLiteral("Пароль"));
    auto* add = new QPushButton(QStringLiteral("Добавить"), this);
    auto* remove = new QPushButton(QStringLiteral("Удалить"), this);
    auto* save = new QPushButton(QStringLiteral("Сохранить"), this);

    auto* fields = new QFormLayout;
    fields->addRow(active_);
    fields->addRow(QStringLiteral("Имя"), name_);
    fields->addRow(QStringLiteral("Пароль"), password_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(save);
    buttons->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addLayout(buttons);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_, 1);
    layout->addLayout(right, 2);

    // Both signals lead to Select, because clicking the row that is already current changes no
    // row, so only itemClicked reports it.
    connect(list_, &QListWidget::itemClicked, this, [this] { Select(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { Select(); });
    connect(add, &QPushButton::clicked, this, [this] {
        accounts_.Add(name_->text().toStdString(), password_->text().toStdString());
        Fill();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // With no entries, saving is skipped, so SaveActive is only reached with at least one
        // login.
        if (accounts_.Count() == 0) return;
        accounts_.SaveActive(name_->text().toStdString(), password_->text().toStdString());
        Fill();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        accounts_.RemoveActive();
        Fill();
    });
}

void CAccountsBox::Fill() {
    {
        // The signals are blocked while the list is cleared and refilled, so the passing row
        // changes do not run Select and accounts_.Select step by step; Select runs once after the
        // blocker goes out of scope.
        const QSignalBlocker b(list_);
        list_->clear();
        for (const std::string& login : accounts_.Logins()) list_->addItem(U(login));
        if (list_->count() > 0) {
            list_->setFocus();
            const int active = accounts_.Active();
            // An active index outside the rows, for example -1 or 5 with 3 logins, leaves no
            // current row, and Select then shows "нет".
            list_->setCurrentRow(active >= 0 && active < list_->count() ? active : -1);
        }
    }
    Select();
}

void CAccountsBox::Select() {
    const int row = list_->currentRow();
    // A current row that is not selected counts as none: the fields keep their text and the active
    // entry is left as it is.
    if (row < 0 || !list_->currentItem() || !list_->currentItem()->isSelected()) {
        active_->setText(QStringLiteral("Активный ник: нет"));
        return;
    }
    name_->setText(U(accounts_.Login(row)));
    password_->setText(U(accounts_.Password(row)));
    active_->setText(QStringLiteral("Активный ник: ") + U(accounts_.Login(row)));
    accounts_.Select(row);
}

}  // namespace qv
