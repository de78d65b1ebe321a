/*
 * Builds the internet page: proxy, picture cache, media switches and blocked hosts. Most controls
 * are bound by option name. The port and the enabling of the cache folder are handled by hand. The
 * host list is read from the users document at each Fill and handed out as text through
 * BlockedHostsText; this page does not store it itself.
 */
#include "windows/settings/CSettingsInternetPage.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/CSettingsAfterClose.h"
#include "core/CSettingsStore.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"

namespace qv {

CSettingsInternetPage::CSettingsInternetPage(TMyRegistry& s, TQV& data, QWidget* parent)
    : QWidget(parent), edited_(s), data_(data), bind_(this, s) {
    auto* proxy = new QGroupBox(QStringLiteral(" Прокси "), this);
    auto* useProxy = new QCheckBox(QStringLiteral("Использовать прокси"), proxy);
    auto* host = new QLineEdit(proxy);
    host->setAccessibleName(QStringLiteral("Хост"));
    port_ = new QLineEdit(proxy);
    port_->setAccessibleName(QStringLiteral("Порт"));
    port_->setMaximumWidth(80);
    auto* proxyLayout = new QHBoxLayout(proxy);
    proxyLayout->addWidget(useProxy);
    proxyLayout->addWidget(new QLabel(QStringLiteral("Хост"), proxy));
    proxyLayout->addWidget(host, 1);
    proxyLayout->addWidget(new QLabel(QStringLiteral("Порт"), proxy));
    proxyLayout->addWidget(port_);

    auto* cacheBox = new QGroupBox(QStringLiteral(" Кэш картинок "), this);
    cache_ = new QCheckBox(QStringLiteral("Разрешить кэширование"), cacheBox);
    cacheDir_ = new QLineEdit(cacheBox);
    cacheDir_->setAccessibleName(QStringLiteral("Директория кэша"));
    chooseDir_ = new QPushButton(QStringLiteral("Выбрать директорию кэша"), cacheBox);
    auto* cacheLayout = new QGridLayout(cacheBox);
    cacheLayout->addWidget(cache_, 0, 0, 1, 2);
    cacheLayout->addWidget(cacheDir_, 1, 0);
    cacheLayout->addWidget(chooseDir_, 1, 1);

    auto* media = new QGroupBox(QStringLiteral(" Мультимедиа и Избранное "), this);
    auto* images = new QCheckBox(QStringLiteral("Изображения"), media);
    auto* videos = new QCheckBox(QStringLiteral("Видео"), media);
    auto* sounds = new QCheckBox(QStringLiteral("Звук"), media);
    auto* animations = new QCheckBox(QStringLiteral("Анимация"), media);
    auto* favo = new QCheckBox(QStringLiteral("Использовать избранное ИЕ"), media);
    // There are no system favourites here: the option is kept but changes nothing.
    favo->setToolTip(QStringLiteral("Не действует в этой системе: панель закладок показывает ссылки программы."));
    auto* mediaLayout = new QGridLayout(media);
    mediaLayout->addWidget(images, 0, 0);
    mediaLayout->addWidget(videos, 0, 1);
    mediaLayout->addWidget(sounds, 1, 0);
    mediaLayout->addWidget(animations, 1, 1);
    mediaLayout->addWidget(favo, 2, 0, 1, 2);

    auto* block = new QGroupBox(QStringLiteral(" Блокировка хостов "), this);
    hosts_ = new QPlainTextEdit(block);
    hosts_->setAccessibleName(QStringLiteral("Блокировка хостов"));
    hosts_->setMinimumHeight(70);
    auto* note = new QLabel(QStringLiteral("Список хостов, доступ к которым будет заблокирован клиентом. Каждая "
                                           "строчка - один хост. Пример: top.mail.ru"),
                            block);
    note->setWordWrap(true);
    auto* blockLayout = new QHBoxLayout(block);
    // The host list takes three parts of the width and the note two.
    blockLayout->addWidget(hosts_, 3);
    blockLayout->addWidget(note, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(proxy);
    layout->addWidget(cacheBox);
    layout->addWidget(media);
    // The host block takes the page's spare height.
    layout->addWidget(block, 1);

    bind_.Check(useProxy, "Proxy/enabled");
    // The host is stored trimmed, while the cache folder is stored as typed.
    bind_.Text(host, "Proxy/host", true);
    bind_.Check(cache_, "cache/enabled");
    bind_.Text(cacheDir_, "cache/dir");
    bind_.Check(images, "engine/DisplayInlineImages");
    bind_.Check(videos, "engine/DisplayInlineVideos");
    bind_.Check(sounds, "engine/Play_Background_Sounds");
    bind_.Check(animations, "engine/Play_Animations");
    // It is bound like the others, although its tooltip says it has no effect here.
    bind_.Check(favo, "main/UseStandardFavo");
    // The port is not bound: each edit is converted by PortOfText into the number proxyPort, and
    // Fill writes it back as decimal text.
    connect(port_, &QLineEdit::textChanged, this,
            [this](const QString& t) { edited_.proxyPort = CSettingsAfterClose::PortOfText(t.toStdString()); });
    // The folder field and its button follow the cache switch as it is toggled; Fill repeats this
    // because the binder blocks toggled while filling.
    connect(cache_, &QCheckBox::toggled, cacheDir_, &QWidget::setEnabled);
    connect(cache_, &QCheckBox::toggled, chooseDir_, &QWidget::setEnabled);
    connect(chooseDir_, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Выбирете директорию кэша картинок"),
                                                                 QString::fromStdString(edited_.cacheDir));
        // A cancelled dialog returns an empty string, which leaves the folder unchanged.
        if (!folder.isEmpty()) ChooseCacheFolder(folder);
    });
}

void CSettingsInternetPage::Fill() {
    bind_.Fill();
    {
        // With the signals blocked, showing the stored port does not run the textChanged handler
        // and store it again through PortOfText.
        const QSignalBlocker b(port_);
        port_->setText(QString::number(edited_.proxyPort));
    }
    cacheDir_->setEnabled(cache_->isChecked());
    chooseDir_->setEnabled(cache_->isChecked());
    // The host list comes from the users document through CSettingsStore, not from the edited
    // settings, and is read again on each Fill.
    const std::string text = CSettingsStore(data_.usersDocument).BlockedHostsText();
    hosts_->setPlainText(QString::fromStdString(text));
}

// The text is returned as it stands, with no trimming and no splitting into hosts.
QString CSettingsInternetPage::BlockedHostsText() const { return hosts_->toPlainText(); }

void CSettingsInternetPage::ChooseCacheFolder(const QString& folder) {
    cacheDir_->setText(folder);  // the binding writes cacheDir
}

}  // namespace qv
