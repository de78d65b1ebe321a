#pragma once
// The data module without windows: the five XML documents, section lookup,
// password encoding, the bot list, the smiley table scripts, the city list, the per-user
// values, and the image lists and PersonalMenu as data resolved through CResource.
//
// Encodings: documents are UTF-8 in memory (pugixml). APIs marked "cp1251" take or return
// Windows-1251 game text; everything else is UTF-8.
//
// The program constructs one (start step 7) and hands it to whoever needs it; there is no
// process-wide accessor.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/CXMLWraper.h"

namespace qv {

class CPasswordVault;
class CResource;
class TMyRegistry;

// ---- image lists and the character menu, as data ----------------------------------------

// Mask colours (0xBBGGRR).
inline constexpr uint32_t kMaskA = 0x808000, kMaskB = 0xE3DFE0, kMaskC = 0xC8D0D4,
                          kMaskD = 0xD8E9EC, kMaskE = 0x848404, kMaskWhite = 0xFFFFFF,
                          kMaskSilver = 0xC0C0C0, kMaskRed = 0x0000FF, kMaskMainMenu2 = 0xBFB4B2;

struct ImageEntrySpec {
    int number;       // bitmap number in the resource folder
    uint32_t mask;    // mask colour 0xBBGGRR
    bool optional;    // the runs 341 ... 354: skipped when missing
};
struct ImageListSpec {
    const char* name;  // "IconList", "ImageList1", ...
    std::vector<ImageEntrySpec> entries;
};
// The 13 image lists in their fixed order.
const std::vector<ImageListSpec>& ImageListSpecs();

// A resolved image list: the entries whose bitmap exists, in order.
struct ImageEntry {
    int number;
    uint32_t mask;
    std::string path;  // the bitmap file (BMP); the UI loads it and applies the mask colour
    std::string vectorPath;  // the same picture as shapes (SVG) for scaled screens; empty if none
};
struct ImageList {
    std::string name;
    std::vector<ImageEntry> entries;
};

struct MenuItemSpec {
    std::string caption;  // UTF-8; empty for a separator
    int tag = 0;
    int image = -1;       // index into PImg, -1 = none
    bool separator = false;
    bool visible = true;
    std::vector<MenuItemSpec> submenu;
};
// PersonalMenu in its fixed order (1, 2, 3, -, Молчанка, -, Форумка, -, 5, -, 6, 4, -, 7, 8,
// -, 9, 10, 11, -, 12, -, 13).
const std::vector<MenuItemSpec>& PersonalMenuSpec();

// ---- the data module ----------------------------------------------------------------------

// The data file names (relative to the program folder).
inline constexpr const char* kCommonFile = "inf/common.xml";
inline constexpr const char* kUsersFile = "inf/users.xml";
inline constexpr const char* kNavigationFile = "inf/navigation.xml";
inline constexpr const char* kDungeonFile = "inf/dungeon.xml";
inline constexpr const char* kItemsFile = "inf/items.xml";

class TQV {
public:
    // Creation, in order: image lists from resources, common.xml (bots, hosts ->
    // SetHosts), users.xml (active, Encoded, decoding with the keys of settings/keys),
    // navigation.xml, scratch, dungeon.xml, items.xml. Missing files are created (from the
    // shipped default in the resource folder's inf/ when there is one, else empty).
    // Failures are reported through the error box and creation goes on, so that the data
    // files are always loaded before anything can save them.
    TQV(TMyRegistry& settings, const CResource& resources);
    // Destruction: settings.Save into usersDocument, save common.xml, encode and
    // save users.xml. Failures are reported, never thrown.
    ~TQV();
    TQV(const TQV&) = delete;
    TQV& operator=(const TQV&) = delete;

    // Runs the destruction's saving steps now (idempotent: the destructor then saves nothing).
    // Returns false when a file could not be written.
    bool SaveAndClose();
    // A data folder that cannot be written: the saving steps write nothing (and report
    // nothing), so the files on disk stay as they are.
    void DisableSaving() { savingDisabled_ = true; }
    bool SavingDisabled() const { return savingDisabled_; }
    // Where passwords are kept outside the file (none = all in the file); it sees users.xml
    // before every save.
    void SetPasswordVault(CPasswordVault* vault) { vault_ = vault; }
    CPasswordVault* PasswordVault() const { return vault_; }

    TMyRegistry& Settings() { return settings_; }

    // ---- documents ----
    CXMLWraper scratchDocument;
    CXMLWraper commonDocument;
    CXMLWraper usersDocument;
    CXMLWraper navigationDocument;
    CXMLWraper dungeonDocument;
    CXMLWraper itemsDocument;
    pugi::xml_node currentUser;  // the logged-in `user` element, or empty

    std::vector<std::string> bots;  // cp1251: bot names from common.xml `bots`
    std::vector<ImageList> imageLists;  // in the order of ImageListSpecs()
    const ImageList* FindImageList(std::string_view name) const;

    // Open / save a data file relative to the program folder. Save with an empty
    // name uses the remembered one.
    bool OpenDataFile(CXMLWraper& holder, const std::string& relativeName);
    bool SaveDataFile(CXMLWraper& holder, const std::string& fullName = {});

    // Section (find or create a child of the root by name); empty node when no root.
    static pugi::xml_node Section(CXMLWraper& holder, const char* name);
    static pugi::xml_node Section(pugi::xml_node root, const char* name);
    // Whether the root has a child element of that name (nothing is created).
    static bool HasItem(const CXMLWraper& holder, const char* name);

    // Encode / decode of stored secrets on bytes. Encode writes at most 255 bytes
    // (longer text is cut). Decode returns false (out untouched) when the text is malformed:
    // shorter than 2 + 2n characters or a non-hexadecimal digit among them.
    static std::string Encode(std::string_view plain, std::string_view key);
    static bool Decode(std::string_view encoded, std::string_view key, std::string& out);

    // Smiley table scripts (cp1251), built once and cached.
    const std::string& SmilesScript();
    const std::string& TopSmilesScript();

    // City list (section `cities` of common.xml). Hosts are ASCII; captions UTF-8.
    std::string RandomCityHost();
    int CityNumberOfHost(std::string host) const;
    std::string HostOfCity(int number) const;
    std::string CaptionOfCity(int number) const;
    int CityCount() const;

    // Per-user values on currentUser (cp1251 section, key and value, as page scripts give
    // them). Names that are not valid XML names are refused (set does nothing, get gives "").
    void SetUserValue(const std::string& section, const std::string& key,
                      const std::string& value);
    std::string GetUserValue(const std::string& section, const std::string& key);

    // The `user` element of a login (UTF-8), or empty.
    pugi::xml_node FindUser(const std::string& login);

private:
    void DecodeStoredSecrets();
    void EncodeStoredSecrets();

    TMyRegistry& settings_;
    const CResource& resources_;
    bool closed_ = false;
    bool savingDisabled_ = false;
    CPasswordVault* vault_ = nullptr;
    std::string smilesScript_;
    std::string topSmilesScript_;
    // Encoded values that could not be decoded at load: written back unchanged at save while
    // they still hold the same text.
    struct Undecoded {
        pugi::xml_node user;
        std::string attribute;
        std::string text;
    };
    std::vector<Undecoded> undecoded_;
};

}  // namespace qv
