/*
 * Dialog that edits the online list's filter. LoadFilter copies the current filter into the
 * controls, LevelsEdited parses the level text into low_ and high_ on every edit, and Apply
 * combines the controls, the old filter and those bounds into a new filter when OK is pressed.
 */
#include "windows/characters/TonFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CLocalizer.h"

namespace qv {

namespace {
QString L(int n) { return QString::fromStdString(LangText(n)); }
}  // namespace

TonFilter::TonFilter(std::shared_ptr<COnlineUsers> online, QWidget* parent)
    : QDialog(parent), online_(std::move(online)) {
    setWindowTitle(L(289));
    setWindowFlag(Qt::Tool);
    master_ = new QCheckBox(L(290));
    group_ = new QGroupBox(L(297));
    injury_ = new QCheckBox(L(291));
    levels_ = new QCheckBox(L(292));
    // The range shown when the stored filter has no level condition.
    levelEdit_ = new QLineEdit(QStringLiteral("0-21"));
    levelEdit_->setAccessibleName(L(292));
    category_ = new QCheckBox(L(293));
    categories_ = new QComboBox;
    categories_->setAccessibleName(L(293));
    // Category names come from one localized text, one per line.
    for (const QString& c : L(296).split('\n')) categories_->addItem(c.trimmed());

    auto* grid = new QGridLayout(group_);
    grid->addWidget(injury_, 0, 0, 1, 2);
    grid->addWidget(levels_, 1, 0);
    grid->addWidget(levelEdit_, 1, 1);
    grid->addWidget(category_, 2, 0);
    grid->addWidget(categories_, 2, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(L(294), QDialogButtonBox::AcceptRole);
    buttons->addButton(L(295), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(master_);
    layout->addWidget(group_);
    layout->addWidget(buttons);

    // Enabling follows the check boxes; LoadFilter still sets it directly, because setChecked
    // emits toggled only when the state actually changes.
    connect(master_, &QCheckBox::toggled, group_, &QWidget::setEnabled);
    connect(levels_, &QCheckBox::toggled, levelEdit_, &QWidget::setEnabled);
    connect(category_, &QCheckBox::toggled, categories_, &QWidget::setEnabled);
    connect(levelEdit_, &QLineEdit::textChanged, this, &TonFilter::LevelsEdited);
    LoadFilter();
}

void TonFilter::LoadFilter() {
    // Without an online list the controls show a default filter.
    const OnlineFilter f = online_ ? online_->Filter() : OnlineFilter{};
    master_->setChecked(f.FilterEnabled);
    group_->setEnabled(f.FilterEnabled);
    injury_->setChecked(f.FilterTravma > 0);
    // -1 at both ends means no level limit, and either end above -1 counts as a level condition;
    // the range is shown only when the filter itself is on.
    const bool levels = f.FilterMinLevel > -1 || f.FilterMaxLevel > -1;
    levels_->setChecked(levels && f.FilterEnabled);
    if (levels && f.FilterEnabled)
        levelEdit_->setText(QStringLiteral("%1-%2").arg(f.FilterMinLevel).arg(f.FilterMaxLevel));
    levelEdit_->setEnabled(levels_->isChecked());
    category_->setChecked(f.FilterAlign > 0);
    // FilterAlign is 1-based: 2 selects combo entry 1, while 0 or a value past the list leaves the
    // combo where it was.
    if (f.FilterAlign > 0 && f.FilterAlign <= categories_->count()) categories_->setCurrentIndex(f.FilterAlign - 1);
    categories_->setEnabled(category_->isChecked());
    // Parses whatever the box now holds, so low_ and high_ match the text shown.
    LevelsEdited();
}

void TonFilter::LevelsEdited() { COnlineFilter::ReadFilterLevels(levelEdit_->text().toStdString(), low_, high_); }

void TonFilter::Apply() {
    // Re-parses first; FilterFromDialog then receives the previous filter together with the parsed
    // bounds.
    LevelsEdited();
    OnlineFilterDialog d;
    d.filterOn = master_->isChecked();
    d.injury = injury_->isChecked();
    d.levels = levels_->isChecked();
    d.levelText = levelEdit_->text().toStdString();
    d.category = category_->isChecked();
    d.categoryIndex = categories_->currentIndex();
    if (online_) online_->SetFilter(COnlineFilter::FilterFromDialog(d, online_->Filter(), low_, high_));
}

}  // namespace qv
