#pragma once
// Start and shutdown without windows: the splash texts and the window-creation order as data, and the
// core's part of the start and shutdown sequences (settings object, command line, language
// texts, data module, settings load; at the end the data module's saving and the settings
// object's release). The windowed program runs the window steps around it; `qvtool settings`
// runs it alone.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/CLocalizer.h"
#include "core/CPasswordVault.h"
#include "core/IPasswordStore.h"
#include "core/CResource.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"

namespace qv {

// Splash texts (start steps 9, 10 and 14), UTF-8, "\r\n" = line break.
inline constexpr const char* kSplashLoading = "Loading necessary data ...\r\nPlease wait.";
inline constexpr const char* kSplashInitialization = "Initialization ...";
inline constexpr const char* kSplashComplete = "Initialization complete... waiting for start!";
// Splash window geometry and timer.
inline constexpr int kSplashWidth = 300, kSplashHeight = 113, kSplashLeft = 100,
                     kSplashTop = 100, kSplashTickMs = 50, kSplashLastTick = 11;
// The settings constructor's failure text.
inline constexpr const char* kSettingsCreationError = "Error while creating InfoObject.";

// The 24 windows in creation order (start step 13); the first is the main window.
inline constexpr std::array<const char*, 24> kWindowCreationOrder = {
    "TMainFrm",      "TFightersFrm",      "TprodComplect",  "TnavFrm",
    "TquickwFrm",    "TPersonFrm",        "TBufFrm",        "TMagLogin",
    "TPluginFrm",    "TPluginAddFrm",     "TZShablon",      "TFlashListForm",
    "TChatView",     "TbattleForm",       "TRobocopFrm",    "TOrvSortZodiac",
    "TOrvOfficePassword", "TOrvAutoIpol", "TNewVersionForm", "TJSRuner",
    "TMainSettings", "TPasswordGenerator", "TCustomZoomFrm", "TLogAnalyzerFrm"};

// The language file below the resource folder.
inline constexpr const char* kLanguageFile = "language/QV_RUS.LNG";

// Said once at start when the data folder cannot be written (UTF-8; the folder follows).
inline constexpr const char* kReadOnlyDataFolder = "Папка данных недоступна для записи: ";
inline constexpr const char* kRunsWithoutSaving =
    ". Программа работает без сохранения: настройки, учётные записи и записи поединков "
    "не будут записаны на диск.";

class CoreSession {
public:
    struct Options {
        std::string programFolder;   // "" = DefaultProgramFolder()
        std::string resourceFolder;  // "" = ResourceFolder()
        std::vector<std::string> args;  // argv including argv[0]; for the developer flag
        bool publish = true;         // the language texts and resource folder become the process-wide ones
        IPasswordStore* passwordStore = nullptr;  // the desktop's store; none = the file
    };
    // Start steps 4 to 8: settings object (creating folders), command line, language file
    // (into Localizer() when publish is set; the process-wide Resources() then also points at
    // the resource folder), data module (data files), settings load. Never throws; failures are reported with the
    // error box.
    explicit CoreSession(Options options);
    // Shutdown steps 2 and 3 when Shutdown() was not called.
    ~CoreSession();
    CoreSession(const CoreSession&) = delete;
    CoreSession& operator=(const CoreSession&) = delete;

    // Shutdown steps 2 and 3: destroy the data module (saving settings, common.xml, users.xml)
    // and free the settings object. Returns false when a file could not be written.
    bool Shutdown();

    // False when the data folder could not be written at start: nothing is saved then (the
    // data files stay as they are) and ReadOnlyNotice() says so.
    bool DataWritable() const { return writable_; }
    std::string ReadOnlyNotice() const;

    TMyRegistry& Settings() { return *settings_; }
    TQV& Data() { return *data_; }
    CPasswordVault& Passwords() { return *vault_; }
    CResource& Resources() { return *resources_; }
    CLocalizer& Texts() { return *texts_; }

private:
    std::unique_ptr<CResource> resources_;
    std::unique_ptr<CLocalizer> ownTexts_;
    CLocalizer* texts_ = nullptr;  // Localizer() when published, else ownTexts_
    std::unique_ptr<TMyRegistry> settings_;
    std::unique_ptr<CPasswordVault> vault_;
    std::unique_ptr<TQV> data_;
    bool publish_ = true;
    bool down_ = false;
    bool writable_ = true;
};

}  // namespace qv
