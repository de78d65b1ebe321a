/*
 * Shows and edits a CRecoveryTimer owned by this window. The four edits mirror the timer's Edit1
 * to Edit4 strings and the two checkboxes mirror Ch1 and Ch2. Inputs copies every change in them
 * into the timer. The timer's onChanged callback runs Show, which copies the timer's texts, button
 * caption and state back to the widgets and repaints the bar.
 */
#include "windows/battles/TrecoveryFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "battles/CRecoveryTimer.h"
#include "model/GameSession.h"
#include "windows/battles/CRecoveryBar.h"

namespace qv {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TrecoveryFrm::TrecoveryFrm(const GameSession& session, TimerFactory& timers, QWidget* parent)
    : QWidget(parent), session_(session), timer_(std::make_unique<CRecoveryTimer>(timers)) {
    setWindowTitle(U("Восстановление жизни ..."));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    // 200 out of 255 gives an opacity of about 0.78.
    setWindowOpacity(200.0 / 255.0);

    const char* labels[4] = {"Максимальный HP", "Текущий HP", "%", "HP"};
    const std::string* texts[4] = {&timer_->Edit1, &timer_->Edit2, &timer_->Edit3, &timer_->Edit4};
    for (int i = 0; i < 4; ++i) {
        edits_[i] = new QLineEdit(Q(*texts[i]));
        // The two threshold edits carry the checkbox text before their unit, so their accessible
        // name says which notice they set.
        edits_[i]->setAccessibleName(i < 2 ? U(labels[i]) : U("Сообщить при, ") + U(labels[i]));
        edits_[i]->setMaximumWidth(60);
        connect(edits_[i], &QLineEdit::textChanged, this, &TrecoveryFrm::Inputs);
    }
    ch1_ = new QCheckBox(U("Сообщить при"));
    ch2_ = new QCheckBox(U("Сообщить при"));
    connect(ch1_, &QCheckBox::toggled, this, &TrecoveryFrm::Inputs);
    connect(ch2_, &QCheckBox::toggled, this, &TrecoveryFrm::Inputs);

    auto* grid = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(U(labels[i]));
        l->setBuddy(edits_[i]);
        grid->addWidget(l, i, 0);
        grid->addWidget(edits_[i], i, 1);
    }
    grid->addWidget(ch1_, 0, 2);
    grid->addWidget(edits_[2], 0, 3);
    grid->addWidget(new QLabel(U("%")), 0, 4);
    grid->addWidget(ch2_, 1, 2);
    grid->addWidget(edits_[3], 1, 3);
    grid->addWidget(new QLabel(U("HP")), 1, 4);
    grid->setColumnStretch(5, 1);

    value_ = new QLabel(Q(timer_->ValueText()));
    time_ = new QLabel;
    auto* state = new QGridLayout;
    state->addWidget(new QLabel(U("Текущее состояние:")), 0, 0);
    state->addWidget(value_, 0, 1);
    state->addWidget(new QLabel(U("До полного восстановления осталось")), 1, 0);
    state->addWidget(time_, 1, 1);
    state->setColumnStretch(1, 1);

    bar_ = new CRecoveryBar(*timer_);
    button_ = new QPushButton(Q(timer_->ButtonCaption()));
    connect(button_, &QPushButton::clicked, this, [this] { timer_->Toggle(); });
    auto* take = new QLabel(U("<a href=\"take\">Взять данные с сервера</a>"));
    take->setAccessibleName(U("Взять данные с сервера"));
    take->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(take, &QLabel::linkActivated, this, &TrecoveryFrm::TakeDataFromGame);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(take);
    buttons->addStretch();
    buttons->addWidget(button_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(state);
    layout->addWidget(bar_);
    layout->addLayout(buttons);

    timer_->onChanged = [this] { Show(); };
    Show();
}

// The callback set in the constructor captures this, so it is cleared here, before the timer
// member is destroyed.
TrecoveryFrm::~TrecoveryFrm() { timer_->onChanged = nullptr; }

// Copies all four texts and both checks on any single change, so the timer always holds the whole
// current input.
void TrecoveryFrm::Inputs() {
    timer_->Edit1 = edits_[0]->text().toStdString();
    timer_->Edit2 = edits_[1]->text().toStdString();
    timer_->Edit3 = edits_[2]->text().toStdString();
    timer_->Edit4 = edits_[3]->text().toStdString();
    timer_->Ch1 = ch1_->isChecked();
    timer_->Ch2 = ch2_->isChecked();
}

void TrecoveryFrm::TakeDataFromGame() {
    timer_->TakeDataFromGame(session_);
    Show();
}

void TrecoveryFrm::TakeKnownGameData() {
    // Takes the data only when the game has reported hit points and the timer is stopped, so a
    // running count is not overwritten.
    if (CRecoveryTimer::HasGameData(session_) && !timer_->Running()) TakeDataFromGame();
}

void TrecoveryFrm::Show() {
    const std::string* texts[4] = {&timer_->Edit1, &timer_->Edit2, &timer_->Edit3, &timer_->Edit4};
    for (int i = 0; i < 4; ++i) {
        // Text is set only when it differs, and with signals blocked, so Show neither triggers
        // Inputs nor resets an edit that is being typed in.
        if (edits_[i]->text().toStdString() != *texts[i]) {
            const QSignalBlocker quiet(edits_[i]);
            edits_[i]->setText(Q(*texts[i]));
        }
        // EditsEnabled decides for all four edits at once.
        edits_[i]->setEnabled(timer_->EditsEnabled());
    }
    button_->setText(Q(timer_->ButtonCaption()));
    value_->setText(Q(timer_->ValueText()));
    time_->setText(Q(timer_->TimeText()));
    bar_->update();
}

}  // namespace qv
