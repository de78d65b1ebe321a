#include "windows/settings/CSettingsChatPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/TMyRegistry.h"
#include "qt/CDesktopNotifications.h"

namespace qv {

CSettingsChatPage::CSettingsChatPage(TMyRegistry& s, QWidget* parent) : QWidget(parent), bind_(this, s) {
    auto* entry = new QGroupBox(QStringLiteral(" Состояние чата при входе в БК"), this);
    auto* speed = new QComboBox(entry);
    auto* sound = new QComboBox(entry);
    auto* system = new QCheckBox(entry);
    auto* mine = new QCheckBox(entry);
    auto* entryLayout = new QFormLayout(entry);
    entryLayout->addRow(CSettingBinder::Caption("Chat/speed"), speed);
    entryLayout->addRow(CSettingBinder::Caption("Chat/sound"), sound);
    entryLayout->addRow(system);
    entryLayout->addRow(mine);

    // Keeping the chat over page transitions (StoreOnMove) and a clearing button on chat tabs
    // (AddTabClear) are not offered: they are only handed to the game's chat script, which
    // reads neither, so ticking them would change nothing. They stay stored.
    auto* extra = new QGroupBox(QStringLiteral(" Дополнительно "), this);
    auto* extraLayout = new QVBoxLayout(extra);
    auto* popup = new QCheckBox(extra);
    auto* klan = new QCheckBox(extra);
    auto* logs = new QCheckBox(extra);
    for (QCheckBox* c : {popup, klan, logs}) extraLayout->addWidget(c);
    // Where the notices appear: the desktop's notification service when one answers, else
    // the program's own pop-up.
    const bool desktop = CDesktopNotifications(QString(), QString()).Available();
    auto* where = new QLabel(desktop ? QStringLiteral("Уведомления показывает служба уведомлений рабочего стола.")
                                     : QStringLiteral("Служба уведомлений рабочего стола не отвечает: уведомления "
                                                      "показывает окно программы в углу экрана."),
                             extra);
    where->setObjectName(QStringLiteral("noticePlace"));
    where->setWordWrap(true);
    extraLayout->insertWidget(1, where);

    auto* tabs = new QGroupBox(QStringLiteral(" Свойства вкладок чата "), this);
    auto* tabsLayout = new QVBoxLayout(tabs);
    auto* newTab = new QCheckBox(tabs);
    auto* clear = new QCheckBox(tabs);
    auto* confirm = new QCheckBox(tabs);
    for (QCheckBox* c : {newTab, clear, confirm}) tabsLayout->addWidget(c);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entry);
    layout->addWidget(extra);
    layout->addWidget(tabs);
    layout->addStretch(1);

    bind_.Choice(speed, "Chat/speed");
    bind_.Choice(sound, "Chat/sound");
    bind_.Check(system, "Chat/system");
    bind_.Check(mine, "Chat/private");
    bind_.Check(popup, "Chat/popup");
    bind_.Check(klan, "Chat/HiliteKlanPrivate");
    bind_.Check(logs, "Chat/SaveChatLogs");
    bind_.Check(newTab, "Chat/newOnPrivate");
    bind_.Check(clear, "Chat/clearOnClose");
    bind_.Check(confirm, "Chat/TabClearConfirm");
}

}  // namespace qv
