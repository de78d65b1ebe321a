#include "mainwindow/tabs/CBrowserToolBar.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include "mainwindow/tabs/CHistoryBox.h"

namespace qv {

namespace {

// A button for an action of the frame, with its own caption (the frame's may be hidden).
QToolButton* Button(QAction* action, const QString& caption, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setToolTip(caption);
    b->setAccessibleName(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (action) QObject::connect(b, &QToolButton::clicked, action, &QAction::trigger);
    return b;
}

}  // namespace

CBrowserToolBar::CBrowserToolBar(QAction* closeAll, QAction* closeInfo, QWidget* parent)
    : QToolBar(QStringLiteral("Панель браузера"), parent) {
    setObjectName(QStringLiteral("BrowserToolBar"));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The desktop's own icons (scalable in its theme) where it has them, else the style's.
    auto icon = [this](const char* name, QStyle::StandardPixmap fallback) {
        return QIcon::fromTheme(QString::fromLatin1(name), style()->standardIcon(fallback));
    };
    back_ = addAction(icon("go-previous", QStyle::SP_ArrowBack), QStringLiteral("Назад"));
    forward_ = addAction(icon("go-next", QStyle::SP_ArrowForward), QStringLiteral("Вперёд"));
    stop_ = addAction(icon("process-stop", QStyle::SP_BrowserStop), QStringLiteral("Остановить"));
    refresh_ = addAction(icon("view-refresh", QStyle::SP_BrowserReload), QStringLiteral("Обновить"));
    auto* addressLabel = new QLabel(QStringLiteral("  Адрес:"), this);
    addWidget(addressLabel);
    address_ = new CHistoryBox(QStringLiteral("Адрес"), this);
    address_->setObjectName(QStringLiteral("AddressBox"));
    address_->setToolTip(QStringLiteral("Адресная строка, для перехода нажмите enter(ввод)"));
    address_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Short at least: at 1000 pixels the character box must still fit beside it.
    address_->setMinimumContentsLength(6);
    addressLabel->setBuddy(address_);
    addWidget(address_);
    addWidget(Button(closeAll, QStringLiteral("Закрыть все окна"), this));
    // Its caption is long: a picture with the caption as hint leaves the address box room.
    QToolButton* info = Button(closeInfo, QStringLiteral("Закрыть все окна с информацией о персонажах"), this);
    info->setIcon(icon("edit-clear-all", QStyle::SP_DialogDiscardButton));
    info->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addWidget(info);
    auto* characterLabel = new QLabel(QStringLiteral("  Персонаж:"), this);
    addWidget(characterLabel);
    character_ = new CHistoryBox(QStringLiteral("Персонаж"), this);
    character_->setObjectName(QStringLiteral("CharacterBox"));
    character_->setMinimumContentsLength(14);
    characterLabel->setBuddy(character_);
    addWidget(character_);
}

}  // namespace qv
