/*
 * Builds the main settings page: the accounts box, a note on where passwords are kept, three
 * start-up check boxes, the town choice, two radio groups for tray display and close behaviour,
 * and an icon slider with a program name field. The constructor ties the controls to keys of the
 * edited registry copy through bind_. Fill must run each time the dialog opens, after the
 * constructor: it rebuilds the town list, lets the binder fill the controls, and then syncs the
 * icon slider, the accounts box and the password note. Moving the slider writes programicon into
 * the edited copy at once and changes the application's window icon.
 */
#include "windows/settings/CSettingsMainPage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QIcon>
#include <algorithm>

#include "core/CAccountStore.h"
#include "core/CPasswordVault.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "qt/CImageListIcons.h"
#include "windows/settings/CAccountsBox.h"

namespace qv {

namespace {
constexpr const char* kPasswordsInStore =
    "Пароли учётных записей хранятся в хранилище паролей рабочего стола (Secret Service).";
constexpr const char* kPasswordsInFile =
    "Хранилище паролей рабочего стола (Secret Service) не отвечает: пароли учётных записей "
    "хранятся в файле inf/users.xml, как раньше.";
constexpr const char* kNoTray =
    "На этом рабочем столе нет системного лотка: программа сворачивается в панель задач.";

// One radio button per text, each with the id of its text's position, so button(1) is the second
// text. The vertical layout is installed on box, which is why later code can append more widgets
// through box->layout().
QButtonGroup* Radios(QGroupBox* box, const QStringList& texts) {
    auto* group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < texts.size(); ++i) {
        auto* r = new QRadioButton(texts[i], box);
        group->addButton(r, i);
        layout->addWidget(r);
    }
    return group;
}
}  // namespace

CSettingsMainPage::CSettingsMainPage(TMyRegistry& edited, TQV& data, QWidget* parent)
    : QWidget(parent), edited_(edited), data_(data), bind_(this, edited) {
    // The accounts box is built once, from the account section of the users document as it stands
    // when the page is constructed.
    accounts_ = new CAccountsBox(CAccountStore(data.usersDocument).Section(), this);
    passwordPlace_ = new QLabel(this);
    passwordPlace_->setWordWrap(true);
    passwordPlace_->setObjectName(QStringLiteral("passwordPlace"));
    auto* encode = new QCheckBox(QStringLiteral("Шифровать пароли"), this);
    auto* open = new QCheckBox(QStringLiteral(" Автоматически разворачивать окно"), this);
    auto* direct = new QCheckBox(QStringLiteral(" Прямой вход в БК"), this);
    auto* townLabel = new QLabel(QStringLiteral(" Заходить в город"), this);
    town_ = new QComboBox(this);
    town_->setAccessibleName(QStringLiteral("Заходить в город"));
    townLabel->setBuddy(town_);

    auto* show = new QGroupBox(QStringLiteral(" Показывать программу "), this);
    QButtonGroup* showGroup = Radios(show, {QStringLiteral("В панели задач"), QStringLiteral("В системном лотке"),
                                            QStringLiteral("В системном лотке и панели задач")});
    // Only ids 1 and 2, the two tray choices, are disabled; id 0, the taskbar, stays selectable.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Hidden into a tray that does not exist, the window could not be brought back.
        for (int id : {1, 2}) {
            showGroup->button(id)->setEnabled(false);
            showGroup->button(id)->setToolTip(QString::fromUtf8(kNoTray));
        }
        // The note goes into the layout Radios created, below the three radio buttons.
        auto* noTray = new QLabel(QString::fromUtf8(kNoTray), show);
        noTray->setObjectName(QStringLiteral("noTray"));
        noTray->setWordWrap(true);
        show->layout()->addWidget(noTray);
    }
    auto* close = new QGroupBox(QStringLiteral(" При нажатии кнопки закрытия окна "), this);
    QButtonGroup* closeGroup = Radios(close, {QStringLiteral("Скрыть программу"), QStringLiteral("Закрыть программу")});

    auto* iconBox = new QGroupBox(QStringLiteral(" Выбор значка и прграммы "), this);
    icon_ = new QSlider(Qt::Horizontal, iconBox);
    // Six positions, 0 to 5, which is the same range Fill clamps the stored icon to.
    icon_->setRange(0, 5);
    icon_->setPageStep(1);
    icon_->setTickPosition(QSlider::TicksBelow);
    icon_->setAccessibleName(QStringLiteral("Значок программы"));
    iconPicture_ = new QLabel(iconBox);
    iconPicture_->setFixedSize(36, 36);
    iconPicture_->setAlignment(Qt::AlignCenter);
    iconPicture_->setToolTip(QStringLiteral("Текущая иконка маскировки."));
    auto* nameLabel = new QLabel(QStringLiteral("Название программы"), iconBox);
    auto* name = new QLineEdit(iconBox);
    name->setAccessibleName(QStringLiteral("Название программы"));
    nameLabel->setBuddy(name);
    auto* iconLayout = new QHBoxLayout(iconBox);
    iconLayout->addWidget(icon_, 1);
    iconLayout->addWidget(iconPicture_);
    iconLayout->addWidget(nameLabel);
    iconLayout->addWidget(name, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(encode);
    left->addWidget(open);
    left->addWidget(direct);
    auto* townRow = new QHBoxLayout;
    townRow->addWidget(townLabel);
    townRow->addWidget(town_, 1);
    left->addLayout(townRow);
    left->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    auto* groups = new QVBoxLayout;
    groups->addWidget(show);
    groups->addWidget(close);
    middle->addLayout(groups, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(accounts_);
    layout->addWidget(passwordPlace_);
    layout->addLayout(middle);
    layout->addWidget(iconBox);
    layout->addStretch(1);

    bind_.Check(encode, "users/Encoded");
    bind_.Check(open, "main/open");
    bind_.Check(direct, "main/directEnter");
    bind_.Choice(town_, "main/town");
    // The group's ids are the positions Radios gave them, 0 to 2 here and 0 to 1 for the close
    // group.
    bind_.Radio(showGroup, "main/showtry");
    bind_.Radio(closeGroup, "main/close");
    bind_.Text(name, "main/progName");
    // Every value change, whether from the user or from Fill, goes through ShowIcon, which writes
    // edited_.programicon.
    connect(icon_, &QSlider::valueChanged, this, [this](int v) { ShowIcon(v); });
}

void CSettingsMainPage::Fill() {
    town_->clear();
    // The combo is cleared and refilled on each Fill so that reopening the dialog does not repeat
    // cities, and this happens before bind_.Fill so that the binder sees the full list.
    for (int i = 0; i < data_.CityCount(); ++i) town_->addItem(QString::fromStdString(data_.CaptionOfCity(i)));
    bind_.Fill();
    // A stored -1 (the standard icon) shows and becomes 0.
    const int icon = std::clamp(edited_.programicon, 0, 5);
    // setValue is skipped when the value is unchanged, because no valueChanged signal would fire
    // then. The explicit ShowIcon call below covers that case, so ShowIcon runs once or twice, and
    // the clamped value is always written back into the copy.
    if (icon_->value() != icon) icon_->setValue(icon);
    ShowIcon(icon);
    accounts_->Fill();
    const CPasswordVault* vault = data_.PasswordVault();
    // A missing vault and a vault that is not available both give the text about the file.
    passwordPlace_->setText(vault && vault->Available() ? QString::fromUtf8(kPasswordsInStore)
                                                        : QString::fromUtf8(kPasswordsInFile));
}

// The icon is taken from "IconList" by index and drawn at 16 by 16 for the widget's device pixel
// ratio, centred in the 36 by 36 label. The application icon is replaced only when the lookup
// returns an icon, so an index with no image leaves the previous window icon.
void CSettingsMainPage::ShowIcon(int index) {
    edited_.programicon = index;
    const QIcon icon = CImageListIcons::Icon(data_, "IconList", index);
    const QPixmap picture = icon.pixmap(QSize(16, 16), devicePixelRatioF());
    iconPicture_->setPixmap(picture);
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

}  // namespace qv
