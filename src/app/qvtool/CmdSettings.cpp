// qvtool settings [--home DIR] [--resources DIR] [--show-secrets]
// Does with the data files what the program does at start and at exit, without windows: loads
// every data file of the program folder (creating missing folders and files), loads the
// settings, prints every setting as one "section/key=value<TAB>default=text" line and where each password lives
// ("passwords/account/LOGIN=...", "passwords/office/LOGIN=..." for an account with an order-office
// password, and "passwords/Orvane=...": secret-service, users.xml (encoded),
// users.xml (plain text) or none), then saves as at shutdown.
#include <cstdio>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "core/AppFolders.h"
#include "core/CAccountStore.h"
#include "core/COptionTable.h"
#include "core/CPasswordVault.h"
#include "core/Startup.h"
#include "core/TQV.h"
#include "core/TMyRegistry.h"

namespace qv::tool {
namespace {

int RunSettings(const std::vector<std::string>& args) {
    CoreSession::Options options;
    bool showSecrets = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--home" || a == "--resources") && i + 1 < args.size()) {
            (a == "--home" ? options.programFolder : options.resourceFolder) = args[++i];
        } else if (a == "--show-secrets") {
            showSecrets = true;
        } else if (a.rfind("--home=", 0) == 0) {
            options.programFolder = a.substr(7);
        } else if (a.rfind("--resources=", 0) == 0) {
            options.resourceFolder = a.substr(12);
        } else {
            std::fprintf(stderr, "qvtool settings: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (options.programFolder.empty()) options.programFolder = DefaultProgramFolder();
    options.args = {"qvtool"};

    // A client running on the folder would lose what it saves, or this its changes.
    CDataFolderLock lock(options.programFolder);
    if (!ToolCommand::HoldDataFolder(lock, options.programFolder, "settings")) return 1;
    CoreSession session(options);
    for (auto [key, value] : session.Settings().SettingLines(showSecrets)) {
        // The keys that encode the stored passwords are secrets like the passwords themselves.
        const bool secret = !showSecrets && (key.rfind("keys/", 0) == 0 || key == "Orvane/Password");
        if (secret && key.rfind("keys/", 0) == 0 && !value.empty()) value = "********";
        const COptionRow* row = COptionTable::Find(key);
        std::string byDefault = row && row->defaultText ? row->defaultText : session.Settings().programFolder + "cache";
        if (secret && !byDefault.empty()) byDefault = "********";
        std::printf("%s=%s\tdefault=%s\n", key.c_str(), value.c_str(), byDefault.c_str());
    }
    // Where each password lives; the passwords themselves are never printed here.
    CXMLWraper& users = session.Data().usersDocument;
    for (pugi::xml_node user : CAccountStore(users).Accounts()) {
        std::printf("passwords/account/%s=%s\n", user.attribute("login").value(),
                    CPasswordVault::PlaceOfAccount(user, session.Settings().encodePasswords).c_str());
        if (user.attribute("pofp") || user.attribute(CPasswordVault::kOfficeStoreAttribute))
            std::printf("passwords/office/%s=%s\n", user.attribute("login").value(),
                        CPasswordVault::PlaceOfOffice(user).c_str());
    }
    std::printf("passwords/Orvane=%s\n", CPasswordVault::PlaceOfOrderSite(CAccountStore(users).OrderSiteAccount()).c_str());
    std::fflush(stdout);
    return session.Shutdown() ? 0 : 1;
}

const ToolCommand::Registrar kRegistrar(
    "settings", "settings [--home DIR] [--resources DIR] [--show-secrets]   load and save the data files, print every setting",
    &RunSettings);

}  // namespace
}  // namespace qv::tool
