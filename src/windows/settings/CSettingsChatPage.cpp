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

CSettingsChatPage::CSettingsChatPage(TMyRegistry& s, QWidget* parent) : QWidget(parent), bind_(this) {
    auto* entry = new QGroupBox(QStringLiteral(" Состояние чата при входе в БК"), this);
    auto* speed = new QComboBox(entry);
    speed->addItems({QStringLiteral("Медленно"), QStringLiteral("Быстро")});
    speed->setAccessibleName(QStringLiteral("Скорость обновления"));
    auto* sound = new QComboBox(entry);
    sound->addItems({QStringLiteral("Выключено"), QStringLiteral("Тихо"), QStringLiteral("Громко")});
    sound->setAccessibleName(QStringLiteral("Громкость звука"));
    auto* system = new QCheckBox(QStringLiteral("Системные сообщения"), entry);
    auto* mine = new QCheckBox(QStringLiteral("Адресованные мне"), entry);
    auto* entryLayout = new QFormLayout(entry);
    entryLayout->addRow(QStringLiteral("Скорость обновления"), speed);
    entryLayout->addRow(QStringLiteral("Громкость звука"), sound);
    entryLayout->addRow(system);
    entryLayout->addRow(mine);

    auto* extra = new QGroupBox(QStringLiteral(" Дополнительно "), this);
    auto* extraLayout = new QVBoxLayout(extra);
    auto* popup = new QCheckBox(QStringLiteral("Всплывающие подсказки при получении личных сообщений"), extra);
    auto* store = new QCheckBox(QStringLiteral("Сохранять логи чата при переходах"), extra);
    auto* klan = new QCheckBox(QStringLiteral("Подсветка клан приватов"), extra);
    auto* logs = new QCheckBox(QStringLiteral("Сохранять логи чата в файл"), extra);
    for (QCheckBox* c : {popup, store, klan, logs}) extraLayout->addWidget(c);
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
    auto* newTab = new QCheckBox(QStringLiteral("Создавать отдельные вкладки приватов"), tabs);
    auto* clear = new QCheckBox(QStringLiteral("Очищать содержимое вкладки при закрытии"), tabs);
    auto* clearButton = new QCheckBox(QStringLiteral("Добавить кнопку очистки содержимого вкладки"), tabs);
    auto* confirm = new QCheckBox(QStringLiteral("Использовать подтверждение при закрытии вкладки"), tabs);
    for (QCheckBox* c : {newTab, clear, clearButton, confirm}) tabsLayout->addWidget(c);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entry);
    layout->addWidget(extra);
    layout->addWidget(tabs);
    layout->addStretch(1);

    bind_.Choice(speed, s.speed);
    bind_.Choice(sound, s.sound);
    bind_.Check(system, s.system);
    bind_.Check(mine, s.private_);
    bind_.Check(popup, s.popup);
    bind_.Check(store, s.StoreOnMove);
    bind_.Check(klan, s.HiliteKlanPrivate);
    bind_.Check(logs, s.SaveChatLogs);
    bind_.Check(newTab, s.newOnPrivate);
    bind_.Check(clear, s.clearOnClose);
    bind_.Check(clearButton, s.AddTabClear);
    bind_.Check(confirm, s.TabClearConfirm);
}

}  // namespace qv
