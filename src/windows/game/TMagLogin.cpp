/*
 * The cast dialog: a bold title, an editable target box, an optional parameter row and two
 * buttons. Prepare sets the title and which rows show, SetTargets fills the box, and Present
 * brings the dialog forward. The use button only calls onUse; it does not close the dialog, and
 * reading Target and Param is left to that handler.
 */
#include "windows/game/TMagLogin.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CLocalizer.h"

namespace qv {

namespace {
// The localized text of a number, or the given text when the localized one is empty.
QString Text(int number, const char* fallback) {
    const std::string t = LangText(number);
    return QString::fromUtf8(t.empty() ? fallback : t.c_str());
}
}  // namespace

// A tool window that stays on top of the others.
TMagLogin::TMagLogin(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TMagLogin"));
    setWindowTitle(Text(220, "Использование"));
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(Text(221, "Использовать"), this);
    title_->setWordWrap(true);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    layout->addWidget(title_);

    panel_ = new QWidget(this);
    auto* form = new QFormLayout(panel_);
    form->setContentsMargins(0, 0, 0, 0);
    target_ = new QComboBox(panel_);
    target_->setEditable(true);
    target_->setMinimumWidth(220);
    // Typed names are not added to the list, but Target still returns what was typed.
    target_->setInsertPolicy(QComboBox::NoInsert);
    auto* targetLabel = new QLabel(Text(222, "Логин"), panel_);
    targetLabel->setBuddy(target_);
    form->addRow(targetLabel, target_);
    layout->addWidget(panel_);

    auto* paramRow = new QHBoxLayout();
    paramLabel_ = new QLabel(Text(223, "Парам"), this);
    param_ = new QLineEdit(this);
    paramLabel_->setBuddy(param_);
    paramRow->addWidget(paramLabel_);
    paramRow->addWidget(param_, 1);
    layout->addLayout(paramRow);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    use_ = new QPushButton(Text(225, "Использовать"), this);
    use_->setDefault(true);
    auto* cancel = new QPushButton(Text(226, "Отмена"), this);
    buttons->addWidget(use_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Nothing happens when onUse is unset, and the dialog stays open either way.
    connect(use_, &QPushButton::clicked, this, [this] {
        if (onUse) onUse();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TMagLogin::Prepare(const QString& title, bool showTarget, bool showParam, const QString& paramLabel) {
    title_->setText(title);
    panel_->setVisible(showTarget);
    paramLabel_->setVisible(showParam);
    param_->setVisible(showParam);
    paramLabel_->setText(paramLabel);
    // The parameter is cleared on each Prepare, while the target text is kept.
    param_->clear();
    // Resizes to fit after rows were shown or hidden.
    adjustSize();
}

void TMagLogin::Present() {
    show();
    raise();
    activateWindow();
    // Tests the panel's own hidden flag, the one Prepare sets.
    if (!panel_->isHidden()) {
        target_->setFocus(Qt::ActiveWindowFocusReason);
        target_->lineEdit()->selectAll();
    } else {
        use_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TMagLogin::SetTargets(const QStringList& names, const QString& current) {
    target_->clear();
    target_->addItems(names);
    // Set after the items, so the box shows the given text rather than the first name in the list.
    target_->setEditText(current);
}

void TMagLogin::SetTarget(const QString& text) { target_->setEditText(text); }
QString TMagLogin::Target() const { return target_->currentText(); }
QString TMagLogin::Param() const { return param_->text(); }

}  // namespace qv
