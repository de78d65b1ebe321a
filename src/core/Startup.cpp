#include "core/Startup.h"

#include <cstdio>

#include "core/AppFolders.h"
#include "core/CLocalizer.h"
#include "core/CResource.h"
#include "core/Log.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"

namespace qv {

CoreSession::CoreSession(Options options) : publish_(options.publish) {
    const std::string resourceFolder =
        options.resourceFolder.empty() ? ResourceFolder() : WithTrailingSlash(options.resourceFolder);
    if (publish_) SetResourceFolder(resourceFolder);
    resources_ = std::make_unique<CResource>(resourceFolder);
    if (publish_) {
        texts_ = &Localizer();
    } else {
        ownTexts_ = std::make_unique<CLocalizer>();
        texts_ = ownTexts_.get();
    }
    // Step 4: the settings object (defaults, folders).
    settings_ = std::make_unique<TMyRegistry>(options.programFolder, true);
    // A data folder that cannot be written is noticed now, not at exit: the program runs
    // without saving and says so once.
    writable_ = FolderWritable(settings_->programFolder) &&
                FolderWritable(settings_->programFolder + "inf");
    if (!writable_) std::fprintf(stderr, "quovant: %s\n", ReadOnlyNotice().c_str());
    // Step 5: the command line.
    if (IsDeveloperCommandLine(options.args)) settings_->developer = true;
    // Step 6: the language file (a missing file leaves the table empty).
    texts_->LoadFile(resourceFolder + kLanguageFile);
    // Step 7: the data module.
    try {
        data_ = std::make_unique<TQV>(*settings_, *resources_);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    // Step 8: the settings.
    if (data_) settings_->Load(data_->usersDocument);
    if (data_ && !writable_) data_->DisableSaving();
    // The passwords kept in the desktop's store, and those still in the file moved there.
    vault_ = std::make_unique<CPasswordVault>(options.passwordStore);
    if (data_) {
        vault_->AfterLoad(data_->usersDocument, *settings_);
        data_->SetPasswordVault(vault_.get());
    }
}

std::string CoreSession::ReadOnlyNotice() const {
    return std::string(kReadOnlyDataFolder) + (settings_ ? settings_->programFolder : std::string()) +
           kRunsWithoutSaving;
}

CoreSession::~CoreSession() { Shutdown(); }

bool CoreSession::Shutdown() {
    if (down_) return true;
    down_ = true;
    bool ok = true;
    try {
        if (data_) ok = data_->SaveAndClose();
        data_.reset();
        settings_.reset();
    } catch (...) {
        LogSwallowed(LogCategory::Data, "saving the data files at the end");
        ok = false;  // shutdown swallows every exception
    }
    return ok;
}

}  // namespace qv
