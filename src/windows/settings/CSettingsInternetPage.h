#pragma once
// Page 7 of the settings dialog, "Настройки интернета": upstream proxy, image cache folder,
// multimedia options and the hosts the client blocks.

#include <QWidget>

#include "windows/settings/CSettingBinder.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class TMyRegistry;
class TQV;

class CSettingsInternetPage : public QWidget {
    Q_OBJECT
public:
    CSettingsInternetPage(TMyRegistry& edited, TQV& data, QWidget* parent = nullptr);
    void Fill();
    // The host text area's content (written when the dialog closes).
    QString BlockedHostsText() const;
    QPlainTextEdit* Hosts() const { return hosts_; }
    // The cache folder chosen (the folder dialog's answer, or a test's).
    void ChooseCacheFolder(const QString& folder);

private:
    TMyRegistry& edited_;
    TQV& data_;
    CSettingBinder bind_;
    QCheckBox* cache_;
    QLineEdit* cacheDir_;
    QPushButton* chooseDir_;
    QLineEdit* port_;
    QPlainTextEdit* hosts_;
};

}  // namespace qv
