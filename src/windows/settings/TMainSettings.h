#pragma once
// The settings dialog: a list of nine pages beside the pages, and "Закрыть". It edits a copy of
// the settings; when it closes, CSettingsAfterClose puts the copy into the program's settings
// and applies it.

#include <QDialog>
#include <memory>

#include "core/TMyRegistry.h"

class QListWidget;
class QStackedWidget;
class QPushButton;

namespace qv {

class CSettingsBattlePage;
class CSettingsChatPage;
class CSettingsCheckPage;
class CSettingsExtraPage;
class CSettingsInternetPage;
class CSettingsMainPage;
class CSettingsOnlinePage;
class CSettingsOrderPage;
class TuPasswC;
struct WindowContext;

class TMainSettings : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPages = 9;

    TMainSettings(WindowContext& context, QWidget* parent = nullptr);
    ~TMainSettings() override;

    // Fills every page from the program's settings and shows page (1 ... 9).
    void Prepare(int page = 1);
    // Prepare, the modal run, then AfterClose.
    void Run(int page = 1);
    // The rules of closing (the copy goes back and is applied), then the frame rebuilds.
    void AfterClose();

    void ShowPage(int page);
    int CurrentPage() const;

    TMyRegistry& Edited() { return *edited_; }
    QListWidget* PageList() const { return pageList_; }
    QStackedWidget* Pages() const { return stack_; }
    CSettingsMainPage* MainPage() const { return main_; }
    CSettingsOnlinePage* OnlinePage() const { return online_; }
    CSettingsExtraPage* ExtraPage() const { return extra_; }
    CSettingsBattlePage* BattlePage() const { return battle_; }
    CSettingsInternetPage* InternetPage() const { return internet_; }
    // The password change dialog while "Сменить пароль" runs it, else nullptr.
    TuPasswC* PasswordChange() const { return passwordChange_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void ChangePassword();

    WindowContext& context_;
    std::unique_ptr<TMyRegistry> edited_;
    QListWidget* pageList_;
    QStackedWidget* stack_;
    CSettingsMainPage* main_;
    CSettingsChatPage* chat_;
    CSettingsOnlinePage* online_;
    CSettingsExtraPage* extra_;
    CSettingsBattlePage* battle_;
    CSettingsCheckPage* dungeon_;
    CSettingsInternetPage* internet_;
    CSettingsCheckPage* runes_;
    CSettingsOrderPage* order_;
    TuPasswC* passwordChange_ = nullptr;
};

}  // namespace qv
