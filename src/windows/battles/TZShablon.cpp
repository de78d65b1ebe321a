/*
 * Edits the battle request templates held in a CBattleTemplates built from the users document: the
 * list on the left shows their captions, and the form on the right shows one template. Selecting a
 * row runs SelectTemplate, which copies that template into the controls. The tool buttons read the
 * controls back through ReadControls and then add, overwrite or remove a template, after which the
 * list is rebuilt or its caption updated. The type combo drives TypeChosen, which refills the
 * own-level choices and enables only the controls that type uses.
 */
#include "windows/battles/TZShablon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <functional>
#include <QVBoxLayout>
#include <algorithm>

#include "battles/CBattleTemplateStore.h"
#include "core/TQV.h"
#include "qt/CMessageBoxes.h"

namespace qv {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Refills the combo but keeps its position while that position is still valid: index 3 stays 3 if
// at least four items come back, and drops to 0 otherwise. A fresh box, at index -1, also lands on
// 0.
void Fill(QComboBox* box, const std::vector<std::string>& items) {
    const int keep = box->currentIndex();
    box->clear();
    for (const std::string& i : items) box->addItem(QString::fromStdString(i));
    box->setCurrentIndex(keep >= 0 && keep < box->count() ? keep : 0);
}

QComboBox* ComboBox(const char* name) {
    auto* box = new QComboBox;
    box->setAccessibleName(U(name));
    return box;
}

// A count field takes at most two digits, so 0 to 99. The validator also accepts empty text, and
// ParseCount in ReadControls decides what that means.
QLineEdit* CountEdit(const char* name) {
    auto* e = new QLineEdit;
    e->setMaxLength(2);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), e));
    e->setMaximumWidth(40);
    e->setAccessibleName(U(name));
    return e;
}

}  // namespace

TZShablon::TZShablon(TQV& data, QWidget* parent) : QDialog(parent), data_(data) {
    setWindowTitle(U("Шаблоны заявок ..."));
    setWindowFlag(Qt::Tool);
    resize(560, 417);
    templates_ = std::make_unique<CBattleTemplates>(CBattleTemplateStore(data_.usersDocument).Templates());

    // Left: the list and its three tool buttons.
    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel(U("Список шаблонов"));
    list_ = new QListWidget;
    list_->setAccessibleName(listLabel->text());
    listLabel->setBuddy(list_);
    auto* bar = new QHBoxLayout;
    const char* tools[3] = {"Добавить", "Сохранить", "Удалить"};
    // The actions pair with the captions above by position; the bool that AddTemplate and
    // SaveTemplate return is dropped by the clicked connection.
    const std::function<void()> commands[3] = {[this] { AddTemplate(); }, [this] { SaveTemplate(); },
                                               [this] { DeleteTemplate(); }};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton;
        b->setText(U(tools[i]));
        connect(b, &QToolButton::clicked, this, commands[i]);
        bar->addWidget(b);
    }
    bar->addStretch();
    left->addWidget(listLabel);
    left->addLayout(bar);
    left->addWidget(list_, 1);
    connect(list_, &QListWidget::currentRowChanged, this, &TZShablon::SelectTemplate);

    // Right: the template.
    name_ = new QLineEdit;
    name_->setAccessibleName(U("Название"));
    type_ = ComboBox("Тип поединка");
    Fill(type_, CBattleTemplates::TypeNames());
    start_ = ComboBox("Начало через");
    Fill(start_, CBattleTemplates::StartTimes());
    timeOut_ = ComboBox("Таймаут");
    Fill(timeOut_, CBattleTemplates::TimeOuts());
    ownLevel_ = ComboBox("Уровень своей команды");
    ownCount_ = CountEdit("Бойцов в своей команде");
    opponentLevel_ = ComboBox("Уровень противников");
    Fill(opponentLevel_, CBattleTemplates::OpponentLevels());
    opponentCount_ = CountEdit("Противников");
    fighters_ = ComboBox("Бойцов");
    Fill(fighters_, CBattleTemplates::FighterCounts());
    comment_ = new QLineEdit;
    comment_->setAccessibleName(U("Комментарий"));
    const char* flagNames[4] = {"Кулачный", "Без правил", "Смертельные раны", "Невидимый"};
    // The flag order is shared with SelectTemplate and ReadControls: 0 Kulak, 1 Travma, 2
    // DeathDamage, 3 Invisible.
    for (int i = 0; i < 4; ++i) flags_[i] = new QCheckBox(U(flagNames[i]));

    auto* form = new QFormLayout;
    form->addRow(U("Название"), name_);
    form->addRow(U("Тип"), type_);
    form->addRow(U("Начало через"), start_);
    form->addRow(U("Таймаут"), timeOut_);
    auto* own = new QGroupBox(U("Своя команда"));
    auto* ownLayout = new QFormLayout(own);
    ownLayout->addRow(U("Уровень"), ownLevel_);
    ownLayout->addRow(U("Бойцов"), ownCount_);
    auto* opp = new QGroupBox(U("Противники"));
    auto* oppLayout = new QFormLayout(opp);
    oppLayout->addRow(U("Уровень"), opponentLevel_);
    oppLayout->addRow(U("Бойцов"), opponentCount_);
    auto* flags = new QGridLayout;
    // The flags fill a two-by-two grid, with i / 2 as the row and i % 2 as the column, so flag 3
    // lands at row 1, column 1.
    for (int i = 0; i < 4; ++i) flags->addWidget(flags_[i], i / 2, i % 2);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(own);
    right->addWidget(opp);
    auto* more = new QFormLayout;
    more->addRow(U("Хаотичный бой"), fighters_);
    more->addRow(U("Комментарий"), comment_);
    right->addLayout(more);
    right->addLayout(flags);
    right->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);

    // Connected only here because Fill(type_) ran before ownLevel_ and the other controls were
    // created, and a signal then would have reached TypeChosen with null pointers.
    connect(type_, &QComboBox::currentIndexChanged, this, &TZShablon::TypeChosen);
    // Run by hand for type 0 so the enabled states and own levels are set even when the list is
    // empty and Reload selects nothing.
    TypeChosen(0);
    Reload(0);
}

void TZShablon::Reload(int current) {
    // Blocked so that clearing and refilling the list does not call SelectTemplate for passing
    // rows; the chosen row is loaded explicitly at the end instead.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const std::string& c : templates_->Captions()) list_->addItem(QString::fromStdString(c));
    if (list_->count() == 0) return;
    // Clamping lets callers pass a removed or past-the-end position: deleting row 2 of three
    // leaves two rows and selects row 1.
    current = std::clamp(current, 0, list_->count() - 1);
    list_->setCurrentRow(current);
    SelectTemplate(current);
}

void TZShablon::TypeChosen(int type) {
    const TemplateControls c = CBattleTemplates::ControlsFor(type);
    Fill(ownLevel_, CBattleTemplates::OwnLevels(type));
    start_->setEnabled(c.start);
    timeOut_->setEnabled(c.timeOut);
    ownLevel_->setEnabled(c.ownLevel);
    opponentLevel_->setEnabled(c.opponentLevel);
    fighters_->setEnabled(c.fighters);
    ownCount_->setEnabled(c.ownCount);
    opponentCount_->setEnabled(c.opponentCount);
    comment_->setEnabled(c.comment);
    flags_[0]->setEnabled(c.kulak);
    flags_[1]->setEnabled(c.travma);
    flags_[2]->setEnabled(c.deathDamage);
    flags_[3]->setEnabled(c.invisible);
}

void TZShablon::SelectTemplate(int index) {
    BattleTemplate t;
    if (!templates_->Select(index, t)) return;
    name_->setText(QString::fromStdString(t.caption));
    // Setting the index fires TypeChosen only when the index changes, so it is also called
    // directly. Both calls come before the own level is set, because TypeChosen refills ownLevel_
    // and would otherwise replace the template's choice.
    type_->setCurrentIndex(t.type);
    TypeChosen(t.type);
    start_->setCurrentIndex(t.startTime);
    timeOut_->setCurrentIndex(t.TimeOut);
    ownLevel_->setCurrentIndex(t.myTeamLevel);
    ownCount_->setText(QString::number(t.myTeamCount));
    opponentLevel_->setCurrentIndex(t.TeamLevel);
    opponentCount_->setText(QString::number(t.TeamCount));
    comment_->setText(QString::fromStdString(t.comment));
    fighters_->setCurrentIndex(t.nLogin);
    flags_[0]->setChecked(t.Kulak);
    flags_[1]->setChecked(t.Travma);
    flags_[2]->setChecked(t.DeathDamage);
    flags_[3]->setChecked(t.Invisible);
}

bool TZShablon::ReadControls(BattleTemplate& t) {
    // Both counts are checked before any other field is written. On a bad count the method shows a
    // warning quoting the text, focuses that edit and returns false, leaving t only partly filled.
    for (QLineEdit* e : {ownCount_, opponentCount_}) {
        int n = 0;
        if (!CBattleTemplates::ParseCount(e->text().toStdString(), n)) {
            CMessageBoxes::Ask(this, NoticeBoxText(windowTitle().toStdString(),
                                                   U("«%1» не является целым числом.").arg(e->text()).toStdString(),
                                                   MessageBoxText::Icon::Warning));
            e->setFocus();
            return false;
        }
        (e == ownCount_ ? t.myTeamCount : t.TeamCount) = n;
    }
    t.caption = name_->text().toStdString();
    t.type = type_->currentIndex();
    t.startTime = start_->currentIndex();
    t.TimeOut = timeOut_->currentIndex();
    t.myTeamLevel = ownLevel_->currentIndex();
    t.TeamLevel = opponentLevel_->currentIndex();
    t.comment = comment_->text().toStdString();
    t.nLogin = fighters_->currentIndex();
    t.Kulak = flags_[0]->isChecked();
    t.Travma = flags_[1]->isChecked();
    t.DeathDamage = flags_[2]->isChecked();
    t.Invisible = flags_[3]->isChecked();
    return true;
}

bool TZShablon::AddTemplate() {
    BattleTemplate t;
    if (!ReadControls(t)) return false;
    // Add returns the new template's position, and Reload selects that row after rebuilding the
    // list.
    Reload(templates_->Add(t));
    return true;
}

bool TZShablon::SaveTemplate() {
    const int index = list_->currentRow();
    BattleTemplate t;
    // With no current row there is nothing to overwrite, so the method returns false silently; the
    // row test comes first, so ReadControls never warns in that case.
    if (index < 0 || !ReadControls(t)) return false;
    if (!templates_->Save(index, t)) return false;
    // Only this row's caption is updated instead of running Reload, so the selection stays where
    // it is.
    list_->item(index)->setText(name_->text());
    return true;
}

void TZShablon::DeleteTemplate() {
    const int index = list_->currentRow();
    if (index < 0 || !templates_->Remove(index)) return;
    // Reload(index) selects the row that moved into the removed one's place, or the new last row
    // when the last one was removed.
    Reload(index);
}

}  // namespace qv
