/*
 * Loads and saves the data module: construction resolves each image list entry to bitmap files,
 * opens the XML data files below the program folder with shipped copies as fallback, reads bots
 * and hosts from common.xml and decodes stored account secrets in users.xml with the settings'
 * keys. Decoded secrets stay in the users document as UTF-8 until SaveAndClose writes the settings
 * back, lets the vault remove what it keeps, saves common.xml, re-encodes the secrets and saves
 * users.xml. Undecodable texts are remembered in undecoded_ so encoding leaves them unchanged.
 */
#include "core/TQV.h"

#include "core/CPasswordVault.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"

namespace qv {
namespace {

// Appends one entry per number from from to to, both ends included: 341 to 354 gives 14 entries.
void AddRun(std::vector<ImageEntrySpec>& v, int from, int to, uint32_t mask, bool optional) {
    for (int n = from; n <= to; ++n) v.push_back({n, mask, optional});
}

// Builds entries that are all required; a missing bitmap for any of them is reported.
std::vector<ImageEntrySpec> E(std::initializer_list<std::pair<int, uint32_t>> items) {
    std::vector<ImageEntrySpec> v;
    for (auto& [n, m] : items) v.push_back({n, m, false});
    return v;
}

std::vector<ImageEntrySpec> Concat(std::initializer_list<std::vector<ImageEntrySpec>> parts) {
    std::vector<ImageEntrySpec> v;
    for (auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

std::vector<ImageEntrySpec> Run(int from, int to, uint32_t mask, bool optional) {
    std::vector<ImageEntrySpec> v;
    AddRun(v, from, to, mask, optional);
    return v;
}

// Accepts "true" and "false" in any case, or an optional sign followed by digits, where any
// non-zero digit means true: "007" gives true, "-0" false. An empty text, a lone sign or any other
// character returns false and leaves out unchanged.
bool ParseFlagText(const char* s, bool& out) {
    std::string l = Cp1251::Lower(s ? s : "");
    if (l == "true") { out = true; return true; }
    if (l == "false") { out = false; return true; }
    if (l.empty()) return false;
    size_t i = (l[0] == '-' || l[0] == '+') ? 1 : 0;
    if (i == l.size()) return false;
    bool nonzero = false;
    for (; i < l.size(); ++i) {
        if (l[i] < '0' || l[i] > '9') return false;
        if (l[i] != '0') nonzero = true;
    }
    out = nonzero;
    return true;
}

// Accepts both upper- and lower-case digits; -1 marks a character that is not hexadecimal.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An XML element name (UTF-8): first a letter, '_' , ':' or a non-ASCII byte; then also
// digits, '-' and '.'.
bool IsXmlName(const std::string& s) {
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
                            c == ':' || c >= 0x80;
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!(letter || (i > 0 && other))) return false;
    }
    return true;
}

// Skips text, comment and other non-element nodes, so indexes into the result, such as city
// numbers, count elements only.
std::vector<pugi::xml_node> ElementChildren(pugi::xml_node n) {
    std::vector<pugi::xml_node> v;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) v.push_back(c);
    return v;
}

// Takes the first child of that name, adding one only when none exists.
pugi::xml_node ChildOrCreate(pugi::xml_node parent, const char* name) {
    pugi::xml_node n = parent.child(name);
    if (!n) n = parent.append_child(name);
    return n;
}

}  // namespace

// Built once on first call. Optional entries, the run 341 to 354, are dropped when their bitmap is
// absent; every other entry stays in its list even without a file.
const std::vector<ImageListSpec>& ImageListSpecs() {
    static const std::vector<ImageListSpec> specs = {
        {"IconList", E({{202, kMaskA}, {203, kMaskA}, {204, kMaskA}, {200, kMaskA}, {201, kMaskA}, {110, kMaskA}})},
        {"ImageList1",
         Concat({E({{141, kMaskC}, {142, kMaskC}, {143, kMaskC}, {144, kMaskC}, {145, kMaskC}, {146, kMaskB}, {147, kMaskB}}),
                 Run(341, 354, kMaskWhite, true), E({{127, kMaskB}, {112, kMaskB}, {110, kMaskA}})})},
        {"ImageList2", E({{103, kMaskC}, {104, kMaskC}, {105, kMaskC}, {106, kMaskC}, {107, kMaskC}, {108, kMaskB}, {109, kMaskB}})},
        {"ImageList3", E({{111, kMaskB}, {129, kMaskB}, {113, kMaskC}, {128, kMaskB}})},
        {"ForumImages", Concat({Run(341, 354, kMaskWhite, true), E({{112, kMaskB}})})},
        {"EditImgList", E({{190, kMaskWhite}, {191, kMaskWhite}, {192, kMaskWhite}, {196, kMaskWhite}, {197, kMaskWhite}})},
        {"EditImgList2", E({{299, kMaskA}, {300, kMaskA}, {301, kMaskA}, {183, kMaskSilver}, {281, kMaskA}, {282, kMaskA},
                            {295, kMaskA}, {297, kMaskA}, {188, kMaskB}, {189, kMaskB}})},
        {"ListImg", E({{302, kMaskA}, {303, kMaskA}, {299, kMaskA}, {301, kMaskA}, {300, kMaskA}, {195, kMaskC}})},
        {"MainMenuImg",
         Concat({E({{204, kMaskB}, {5000, kMaskB}, {5001, kMaskMainMenu2}, {5002, kMaskB}, {5003, kMaskB}, {5004, kMaskB},
                    {196, kMaskWhite}}),
                 Run(5005, 5013, kMaskB, false),
                 E({{5014, kMaskWhite}, {5015, kMaskWhite}, {5016, kMaskD}, {3005, kMaskD}, {3006, kMaskD}, {3007, kMaskWhite},
                    {5017, kMaskWhite}, {296, kMaskA}}),
                 Run(341, 354, kMaskWhite, true), E({{112, kMaskB}, {110, kMaskA}})})},
        {"NavImageList", E({{5100, kMaskWhite}, {5101, kMaskWhite}})},
        {"BarIcons", E({{279, kMaskE}, {280, kMaskE}, {281, kMaskA}, {282, kMaskA}, {283, kMaskA}, {284, kMaskA}, {3004, kMaskA},
                        {286, kMaskA}, {287, kMaskE}, {288, kMaskA}, {289, kMaskE}, {290, kMaskE}, {291, kMaskA}, {292, kMaskA},
                        {307, kMaskA}, {308, kMaskA}})},
        {"PImg", E({{281, kMaskA}, {358, kMaskWhite}, {359, kMaskWhite}, {3003, kMaskRed}, {3005, kMaskD}, {3001, kMaskD}})},
        {"IETabImages", E({{110, kMaskA}, {3003, kMaskRed}})},
    };
    return specs;
}

const std::vector<MenuItemSpec>& PersonalMenuSpec() {
    // The two submenu parents carry tag 0, and each holds the same eight duration entries with
    // tags 100 to 107 in list order; one item is created hidden.
    static const std::vector<MenuItemSpec> menu = [] {
        auto item = [](std::string caption, int tag, int image = -1, bool visible = true) {
            MenuItemSpec m;
            m.caption = std::move(caption);
            m.tag = tag;
            m.image = image;
            m.visible = visible;
            return m;
        };
        auto sep = [] {
            MenuItemSpec m;
            m.separator = true;
            return m;
        };
        const char* durations[8] = {"15 мин", "30 мин", "1 час", "2 часа", "3 часа", "6 часов", "12 часов", "Сутки"};
        auto sub = [&](std::string caption, int image) {
            MenuItemSpec m = item(std::move(caption), 0, image);
            for (int i = 0; i < 8; ++i) m.submenu.push_back(item(durations[i], 100 + i));
            return m;
        };
        return std::vector<MenuItemSpec>{
            item("Общее сообщение ...", 1),
            item("Приват ...", 2, 5),
            item("Отдельная вкладка ...", 3),
            sep(),
            sub("Молчанка", 1),
            sep(),
            sub("Форумка", 2),
            sep(),
            item("Авто-пост в топик ZID", 5),
            sep(),
            item("Информация о ", 6, 3),
            item("Анализ поединков ...", 4),
            sep(),
            item("Магический каст...", 7, -1, false),
            item("Передача предметов ...", 8, 4),
            sep(),
            item("В контакты ...", 9),
            item("В игнор ...", 10),
            item("БК в игнор", 11),
            sep(),
            item("Копировать ...", 12, 0),
            sep(),
            item("Рейтинг торговца ...", 13),
        };
    }();
    return menu;
}


TQV::TQV(TMyRegistry& settings, const CResource& resources)
    : settings_(settings), resources_(resources) {
    // 1. Image lists.
    std::vector<int> missing;
    for (const ImageListSpec& def : ImageListSpecs()) {
        ImageList list;
        list.name = def.name;
        for (const ImageEntrySpec& e : def.entries) {
            auto path = resources_.BitmapPath(e.number);
            if (!path && e.optional) continue;
            if (!path) {
                bool seen = false;
                for (int m : missing) seen = seen || m == e.number;
                if (!seen) missing.push_back(e.number);
            }
            // An SVG twin is looked up for every entry; when the resources have none, the entry
            // keeps an empty string.
            const auto twin = resources_.FilePath("pictures/icons/" + std::to_string(e.number) + ".svg");
            list.entries.push_back({e.number, e.mask, path.value_or(std::string()), twin.value_or(std::string())});
        }
        imageLists.push_back(std::move(list));
    }
    if (!missing.empty()) {
        std::string numbers;
        for (int m : missing) numbers += (numbers.empty() ? "" : ", ") + std::to_string(m);
        ShowError("Нет картинок: " + numbers + " (папка ресурсов " + resources_.Folder() + ")");
    }

    // 2. inf/common.xml: bots and the deployment values.
    OpenDataFile(commonDocument, kCommonFile);
    if (commonDocument.root) {
        pugi::xml_node b = Section(commonDocument, "bots");
        // Bot names are stored converted from UTF-8 to Cp1251.
        for (pugi::xml_node c : ElementChildren(b)) bots.push_back(Cp1251::FromUtf8(c.text().get()));
        Deployment d;
        d.LoadFrom(commonDocument.root.child("hosts"));
        SetHosts(d);
    }

    // 3. inf/users.xml: active, Encoded, stored secrets.
    OpenDataFile(usersDocument, kUsersFile);
    // The keys must be read before decoding, because DecodeStoredSecrets uses passwordKey and
    // officeKey.
    settings_.LoadKeys(usersDocument);
    DecodeStoredSecrets();

    // 4. The other documents.
    OpenDataFile(navigationDocument, kNavigationFile);
    scratchDocument.Reset();
    OpenDataFile(dungeonDocument, kDungeonFile);
    OpenDataFile(itemsDocument, kItemsFile);
    currentUser = pugi::xml_node();
}

TQV::~TQV() {
    SaveAndClose();
}

bool TQV::SaveAndClose() {
    // The closed_ flag makes a second call, such as the destructor's after Shutdown, a no-op that
    // reports success.
    if (closed_) return true;
    closed_ = true;
    // With saving disabled nothing is written and the files on disk stay as they were.
    if (savingDisabled_) return true;
    bool ok = true;
    // 1. Settings into the settings document.
    settings_.Save(usersDocument);
    // The passwords the store keeps leave the file.
    if (vault_) vault_->BeforeSave(usersDocument);
    // 2. navigation.xml is discarded (never saved).
    // 3. common.xml.
    std::string err;
    // A failed save is reported and turns the result false, yet the remaining steps still run; err
    // is shared between the two saves.
    if (commonDocument.root && !commonDocument.Save({}, &err)) {
        ok = false;
        ShowError("Не удалось сохранить " + commonDocument.fileName + ": " + err);
    }
    // 4. Encoded and the stored secrets.
    EncodeStoredSecrets();
    // 5. users.xml.
    if (usersDocument.root && !usersDocument.Save({}, &err)) {
        ok = false;
        ShowError("Не удалось сохранить " + usersDocument.fileName + ": " + err);
    }
    return ok;
}

const ImageList* TQV::FindImageList(std::string_view name) const {
    for (const ImageList& l : imageLists)
        if (l.name == name) return &l;
    return nullptr;
}

// The file lives below programFolder; the shipped copy's path from the resources is passed too, or
// an empty string when there is none.
bool TQV::OpenDataFile(CXMLWraper& holder, const std::string& relativeName) {
    std::string shipped;
    if (auto p = resources_.FilePath(relativeName)) shipped = *p;
    return holder.Open(settings_.programFolder + relativeName, shipped);
}

bool TQV::SaveDataFile(CXMLWraper& holder, const std::string& fullName) {
    std::string err;
    return holder.Save(fullName, &err);
}

// Creates the section when it is missing, so even a read adds it to the document; a null root
// yields a null node.
pugi::xml_node TQV::Section(pugi::xml_node root, const char* name) {
    if (!root) return {};
    pugi::xml_node n = root.child(name);
    if (!n) n = root.append_child(name);
    return n;
}

pugi::xml_node TQV::Section(CXMLWraper& holder, const char* name) { return Section(holder.root, name); }

// Unlike Section, this only checks and never creates.
bool TQV::HasItem(const CXMLWraper& holder, const char* name) {
    return holder.root && holder.root.child(name);
}

std::string TQV::Encode(std::string_view plain, std::string_view key) {
    // The length is written as two hex digits, so at most 255 bytes are kept.
    if (plain.size() > 255) plain = plain.substr(0, 255);
    static const char* hex = "0123456789ABCDEF";
    const size_t n = plain.size();
    std::string out;
    out.reserve(2 + 2 * n);
    out.push_back(hex[n >> 4]);
    out.push_back(hex[n & 15]);
    // The key index goes back to 0 once it reaches L − 1, so the last key character is never used:
    // with key "#$" only '#' (35, giving k = 3) applies, and "AB" encodes to "024445". A
    // one-character key always uses that character; an empty key gives k = 0.
    const long long L = static_cast<long long>(key.size());
    long long i = 0;
    for (size_t j = 0; j < n; ++j) {
        if (i >= L - 1) i = 0;
        // Each key byte is mapped into 0 ... 93 by subtracting 32 modulo 94.
        const int k = key.empty() ? 0 : ((static_cast<unsigned char>(key[i]) - 32) % 94 + 94) % 94;
        const int c = (static_cast<unsigned char>(plain[j]) + k) % 256;
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
        ++i;
    }
    return out;
}

// Mirrors Encode: it reads the length from the first two hex digits and needs 2 + 2n characters,
// ignoring anything after them. On any non-hex digit or short text it returns false and leaves out
// unchanged.
bool TQV::Decode(std::string_view text, std::string_view key, std::string& out) {
    if (text.size() < 2) return false;
    const int h0 = HexValue(text[0]), h1 = HexValue(text[1]);
    if (h0 < 0 || h1 < 0) return false;
    const size_t n = static_cast<size_t>(h0 * 16 + h1);
    if (text.size() < 2 + 2 * n) return false;
    std::string result;
    result.reserve(n);
    const long long L = static_cast<long long>(key.size());
    long long i = 0;
    for (size_t j = 0; j < n; ++j) {
        const int a = HexValue(text[2 + 2 * j]), b = HexValue(text[3 + 2 * j]);
        if (a < 0 || b < 0) return false;
        if (i >= L - 1) i = 0;
        const int k = key.empty() ? 0 : ((static_cast<unsigned char>(key[i]) - 32) % 94 + 94) % 94;
        result.push_back(static_cast<char>(((a * 16 + b) - k + 256) % 256));
        ++i;
    }
    out = std::move(result);
    return true;
}

void TQV::DecodeStoredSecrets() {
    pugi::xml_node users = Section(usersDocument, "users");
    if (!users) return;
    // The active attribute is added as "-1" when missing, even when the document holds no users.
    if (!users.attribute("active")) users.append_attribute("active").set_value("-1");
    pugi::xml_attribute enc = users.attribute("Encoded");
    if (!enc) return;  // nothing is decoded
    bool flag = false;
    // An unreadable Encoded value keeps the current encodePasswords, and decoding still proceeds
    // with it.
    if (ParseFlagText(enc.value(), flag)) settings_.encodePasswords = flag;
    for (pugi::xml_node user = users.child("user"); user; user = user.next_sibling("user")) {
        // The account password is decoded only when encodePasswords is set; pofl and pofp always
        // use officeKey. Empty attributes are skipped.
        auto decodeOne = [&](const char* attr, const std::string& key, bool when) {
            pugi::xml_attribute a = user.attribute(attr);
            if (!a || !when || !*a.value()) return;
            std::string plain;
            if (Decode(a.value(), key, plain)) {
                a.set_value(Cp1251::ToUtf8(plain).c_str());
            } else {
                // The user node, attribute name and raw text are recorded so EncodeStoredSecrets
                // can recognise the same unchanged text later.
                undecoded_.push_back({user, attr, a.value()});
                ShowError(std::string("Сохранённое значение ") + attr + " учётной записи \"" +
                          user.attribute("login").value() +
                          "\" повреждено; оно оставлено как есть.");
            }
        };
        decodeOne("password", settings_.passwordKey, settings_.encodePasswords);
        decodeOne("pofl", settings_.officeKey, true);
        decodeOne("pofp", settings_.officeKey, true);
    }
}

void TQV::EncodeStoredSecrets() {
    pugi::xml_node users = Section(usersDocument, "users");
    if (!users) return;
    pugi::xml_attribute enc = users.attribute("Encoded");
    if (!enc) enc = users.append_attribute("Encoded");
    // Encoded is always written, as "True" or "False", even when it was absent at load.
    enc.set_value(settings_.encodePasswords ? "True" : "False");
    auto untouched = [&](pugi::xml_node user, const char* attr, const char* value) {
        for (const Undecoded& u : undecoded_)
            if (u.user == user && u.attribute == attr && u.text == value) return true;
        return false;
    };
    for (pugi::xml_node user = users.child("user"); user; user = user.next_sibling("user")) {
        auto encodeOne = [&](const char* attr, const std::string& key, bool when) {
            pugi::xml_attribute a = user.attribute(attr);
            if (!a || !when || !*a.value()) return;
            // An attribute that still holds the exact text that failed to decode is written back
            // untouched, so it is not encoded a second time.
            if (untouched(user, attr, a.value())) return;  // still the undecodable stored text
            a.set_value(Encode(Cp1251::FromUtf8(a.value()), key).c_str());
        };
        encodeOne("password", settings_.passwordKey, settings_.encodePasswords);
        encodeOne("pofl", settings_.officeKey, true);
        encodeOne("pofp", settings_.officeKey, true);
    }
    // Cleared so a later call encodes every value again.
    undecoded_.clear();
}

const std::string& TQV::SmilesScript() {
    // Both scripts are built together on the first call and cached; a smiles element is added to
    // common.xml when missing.
    if (smilesScript_.empty()) {
        std::string entries;
        pugi::xml_node smiles = Section(commonDocument, "smiles");
        const auto children = ElementChildren(smiles);
        for (size_t i = 0; i < children.size(); ++i) {
            pugi::xml_node c = children[i];
            // A smile without img, width or height is skipped; one with img "a.gif", width 20 and
            // height 15 becomes 'a.gif':{w:20,h:15}.
            if (!c.attribute("img") || !c.attribute("width") || !c.attribute("height")) continue;
            char buf[64];
            std::snprintf(buf, sizeof buf, "':{w:%d,h:%d}", c.attribute("width").as_int(),
                          c.attribute("height").as_int());
            entries += "'" + Cp1251::FromUtf8(c.attribute("img").value()) + buf;
            if (i + 1 != children.size()) entries += ",";
        }
        smilesScript_ = "if(arrSmiles){arrSmiles = {" + entries + "};}";
        topSmilesScript_ = "if(top.QV.arrSmiles){top.QV.arrSmiles = {" + entries + "};}";
    }
    return smilesScript_;
}

const std::string& TQV::TopSmilesScript() {
    SmilesScript();
    return topSmilesScript_;
}

int TQV::CityCount() const {
    if (!commonDocument.root) return 0;
    return static_cast<int>(ElementChildren(commonDocument.root.child("cities")).size());
}

std::string TQV::RandomCityHost() {
    // Seeded once from the steady clock, shared by all calls.
    static std::mt19937 gen(static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    // Without cities the capital host from the deployment values is returned.
    const int count = CityCount();
    if (count <= 0) return Hosts().capitalCityHost;
    // Only the first eight cities can be picked; with three cities a draw of 7 becomes 7 % 3 = 1.
    int index = static_cast<int>(gen() % 8);
    if (index >= count) index %= count;  // fewer than eight cities
    return HostOfCity(index);
}

int TQV::CityNumberOfHost(std::string host) const {
    if (host.rfind("http://", 0) == 0) host.erase(0, 7);
    if (!commonDocument.root) return -1;
    const auto cities = ElementChildren(commonDocument.root.child("cities"));
    for (size_t i = 0; i < cities.size(); ++i)
        if (std::string(cities[i].attribute("subHost").value()).find(host) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

std::string TQV::HostOfCity(int number) const {
    // Negative or out-of-range numbers and a missing common.xml all give "unknown".
    if (!commonDocument.root || number < 0) return "unknown";
    const auto cities = ElementChildren(commonDocument.root.child("cities"));
    if (static_cast<size_t>(number) >= cities.size()) return "unknown";
    return cities[number].attribute("subHost").value();
}

std::string TQV::CaptionOfCity(int number) const {
    if (!commonDocument.root || number < 0) return "unknown";
    const auto cities = ElementChildren(commonDocument.root.child("cities"));
    if (static_cast<size_t>(number) >= cities.size()) return "unknown";
    return cities[number].attribute("caption").value();
}

void TQV::SetUserValue(const std::string& section, const std::string& key, const std::string& value) {
    // Without a current user nothing is stored.
    if (!currentUser) return;
    const std::string s = Cp1251::ToUtf8(section), k = Cp1251::ToUtf8(key);
    // Section and key are converted from Cp1251 to UTF-8 and must then be XML element names;
    // otherwise the call does nothing.
    if (!IsXmlName(s) || !IsXmlName(k)) return;
    pugi::xml_node e = ChildOrCreate(ChildOrCreate(currentUser, s.c_str()), k.c_str());
    e.text().set(Cp1251::ToUtf8(value).c_str());
}

std::string TQV::GetUserValue(const std::string& section, const std::string& key) {
    if (!currentUser) return {};
    const std::string s = Cp1251::ToUtf8(section), k = Cp1251::ToUtf8(key);
    if (!IsXmlName(s) || !IsXmlName(k)) return {};
    // Uses ChildOrCreate, so reading a value that is not there adds empty section and key elements
    // to the user.
    pugi::xml_node e = ChildOrCreate(ChildOrCreate(currentUser, s.c_str()), k.c_str());
    return Cp1251::FromUtf8(e.text().get());
}

pugi::xml_node TQV::FindUser(const std::string& login) {
    // Unlike Section, this never creates the users element; the first user whose login matches
    // exactly is returned, or a null node.
    pugi::xml_node users = usersDocument.root ? usersDocument.root.child("users") : pugi::xml_node();
    for (pugi::xml_node u = users.child("user"); u; u = u.next_sibling("user"))
        if (login == u.attribute("login").value()) return u;
    return {};
}

}  // namespace qv
