/*
 * Builds the settings dialog: a list of nine page names beside a stack of pages. The pages edit
 * edited_, a separate TMyRegistry, and not the live settings. Run is the required order of calls:
 * Prepare copies the live settings into edited_, fills every page and shows the asked page; exec
 * runs the dialog modally; and AfterClose writes the sort positions, gathers the zone weights and
 * blocked hosts, and passes everything to CSettingsAfterClose with a host built on the frame.
 */
#include "windows/settings/TMainSettings.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/CProgramPassword.h"
#include "core/CSettingsAfterClose.h"
#include "core/CSettingsCopy.h"
#include "core/CSettingsStore.h"
#include "core/Deployment.h"
#include "core/TQV.h"
#include "windows/WindowContext.h"
#include "windows/settings/CFrameSettingsHost.h"
#include "windows/settings/CSettingsBattlePage.h"
#include "windows/settings/CSettingsChatPage.h"
#include "windows/settings/CSettingsCheckPage.h"
#include "windows/settings/CSettingsExtraPage.h"
#include "windows/settings/CSettingsInternetPage.h"
#include "windows/settings/CSettingsMainPage.h"
#include "windows/settings/CSettingsOnlinePage.h"
#include "windows/settings/CSettingsOrderPage.h"
#include "windows/settings/CSortRulesBox.h"
#include "windows/settings/CZoneWeightBox.h"
#include "windows/settings/TuPasswC.h"

namespace qv {

TMainSettings::TMainSettings(WindowContext& context, QWidget* parent)
    : QDialog(parent, Qt::Tool), context_(context),
      edited_(std::make_unique<TMyRegistry>(context.settings.programFolder, false)) {
    setWindowTitle(QStringLiteral("Настройки Quovant"));
    TMyRegistry& s = *edited_;
    main_ = new CSettingsMainPage(s, context.data, this);
    chat_ = new CSettingsChatPage(s, this);
    online_ = new CSettingsOnlinePage(s, context.data, this);
    extra_ = new CSettingsExtraPage(s, this);
    battle_ = new CSettingsBattlePage(s, this);
    dungeon_ = new CSettingsCheckPage(s, this);
    // The cave page has one bound check box and one inactive line of text.
    dungeon_->Add("dungeon/showmap");
    dungeon_->AddInactive(QStringLiteral("Показывать местоположение команды"));
    internet_ = new CSettingsInternetPage(s, context.data, this);
    runes_ = new CSettingsCheckPage(s, this);
    runes_->Add("bkrunes/showinf");
    runes_->Add("bkrunes/showchat");
    order_ = new CSettingsOrderPage(s, this);
    // The extra page's password button opens ChangePassword with this dialog as parent.
    extra_->onChangePassword = [this] { ChangePassword(); };

    pageList_ = new QListWidget(this);
    pageList_->setAccessibleName(QStringLiteral("Разделы настроек"));
    stack_ = new QStackedWidget(this);
    // The order of names must match the pages array below, because page n in Run is index n - 1.
    // The last two names come from Hosts().
    const QString names[kPages] = {QStringLiteral("Основные"),
                                   QStringLiteral("Чат"),
                                   QStringLiteral("Онлайн список"),
                                   QStringLiteral("Дополнительные"),
                                   QStringLiteral("Поединок"),
                                   QStringLiteral("Пещера"),
                                   QStringLiteral("Настройки интернета"),
                                   QString::fromStdString(Hosts().runeSite),
                                   QString::fromStdString(Hosts().orderSite)};
    QWidget* pages[kPages] = {main_, chat_, online_, extra_, battle_, dungeon_, internet_, runes_, order_};
    int widest = 0;
    for (int i = 0; i < kPages; ++i) {
        pageList_->addItem(names[i]);
        stack_->addWidget(pages[i]);
        widest = std::max(widest, pageList_->fontMetrics().horizontalAdvance(names[i]));
    }
    // The list is as wide as its widest name plus 32 pixels.
    pageList_->setFixedWidth(widest + 32);
    connect(pageList_, &QListWidget::currentRowChanged, stack_, &QStackedWidget::setCurrentIndex);

    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setDefault(true);
    // Run calls AfterClose whatever exec returns, so closing by Escape or by the title bar applies
    // the edits as well.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* body = new QHBoxLayout;
    body->addWidget(pageList_);
    body->addWidget(stack_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}

TMainSettings::~TMainSettings() = default;

void TMainSettings::Prepare(int page) {
    // Each opening starts from the current live settings, and the copy happens before any page
    // reads edited_.
    CSettingsCopy::Copy(context_.settings, *edited_);
    main_->Fill();
    chat_->Fill();
    online_->Fill();
    extra_->Fill();
    battle_->Fill();
    dungeon_->Fill();
    internet_->Fill();
    runes_->Fill();
    order_->Fill();
    ShowPage(page);
}

void TMainSettings::ShowPage(int page) {
    // Pages are numbered from 1, and anything out of range shows the first page: page 9 gives
    // index 8, while 0 or 12 give index 0.
    const int index = page >= 1 && page <= kPages ? page - 1 : 0;
    pageList_->setCurrentRow(index);
    stack_->setCurrentIndex(index);
}

int TMainSettings::CurrentPage() const { return stack_->currentIndex() + 1; }

void TMainSettings::Run(int page) {
    Prepare(page);
    exec();
    AfterClose();
}

// Positions are written whenever the dialog hides, in any way. AfterClose writes them again
// itself.
void TMainSettings::hideEvent(QHideEvent* event) {
    online_->Rules()->WritePositions();
    QDialog::hideEvent(event);
}

// The zone weights and the blocked hosts text go in beside edited_, taken straight from the
// widgets.
void TMainSettings::AfterClose() {
    online_->Rules()->WritePositions();
    CSettingsAfterClose::Input input;
    input.strike = battle_->Strike()->GetValues();
    input.block = battle_->Block()->GetValues();
    input.blockedHosts = internet_->BlockedHostsText().toStdString();
    CFrameSettingsHost host(context_.frame, context_.settings, context_.data);
    CSettingsAfterClose::Run(context_.settings, *edited_, context_.data.usersDocument, input, host);
}

void TMainSettings::ChangePassword() {
    TuPasswC dialog(this);
    // passwordChange_ points at the local dialog only while it runs, and it is cleared before the
    // dialog is destroyed.
    passwordChange_ = &dialog;
    if (dialog.exec() == QDialog::Accepted)
        CSettingsStore(context_.data.usersDocument).ProgramPassword()
            .Set(dialog.Name().toStdString(), dialog.Password().toStdString());
    passwordChange_ = nullptr;
}

}  // namespace qv
