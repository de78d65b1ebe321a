#include "core/TMyRegistry.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <variant>

#include "core/AppFolders.h"
#include "core/CXMLWraper.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/Log.h"
#include "core/MessageBoxes.h"
#include "core/TQV.h"

namespace qv {
namespace {

TMyRegistry*& Slot() {
    static TMyRegistry* slot = nullptr;
    return slot;
}

using IntField = int TMyRegistry::*;
using FlagField = bool TMyRegistry::*;
using TextField = std::string TMyRegistry::*;
using AnyField = std::variant<IntField, FlagField, TextField>;

struct Key {
    const char* attribute;
    AnyField field;
};
struct Section {
    const char* name;
    std::vector<Key> keys;
};

// The settings file layout, in the order of the layout, plus `keys` (the password
// keys moved into settings). cache/dir is handled apart (the cache folder rule).
const std::vector<Section>& Layout() {
    static const std::vector<Section> layout = {
        {"main",
         {{"progName", &TMyRegistry::progName},
          {"close", &TMyRegistry::close},
          {"open", &TMyRegistry::open},
          {"windowX", &TMyRegistry::windowX},
          {"windowY", &TMyRegistry::windowY},
          {"windowWidth", &TMyRegistry::windowWidth},
          {"windowHeight", &TMyRegistry::windowHeight},
          {"town", &TMyRegistry::town},
          {"showToolPanel", &TMyRegistry::showToolPanel},
          {"directEnter", &TMyRegistry::directEnter},
          {"programicon", &TMyRegistry::programicon},
          {"showtry", &TMyRegistry::showtry},
          {"Secure1", &TMyRegistry::Secure1},
          {"Secure2", &TMyRegistry::Secure2},
          {"Info1", &TMyRegistry::Info1},
          {"Info2", &TMyRegistry::Info2},
          {"AutoBack", &TMyRegistry::AutoBack},
          {"AutoScan", &TMyRegistry::AutoScan},
          {"Snd1", &TMyRegistry::Snd1},
          {"PersTimer", &TMyRegistry::PersTimer},
          {"UseStandardFavo", &TMyRegistry::UseStandardFavo},
          {"TabActivate", &TMyRegistry::TabActivate},
          {"TabNew", &TMyRegistry::TabNew}}},
        {"zw",
         {{"enabled", &TMyRegistry::zwEnabled},
          {"top", &TMyRegistry::zwTop},
          {"new", &TMyRegistry::zwNew},
          {"alpha", &TMyRegistry::zwAlpha},
          {"max", &TMyRegistry::zwMax},
          {"close", &TMyRegistry::zwClose}}},
        {"guard", {{"complect", &TMyRegistry::complect}}},
        {"dungeon", {{"showmap", &TMyRegistry::showmap}}},
        {"bkrunes", {{"showinf", &TMyRegistry::showinf}, {"showchat", &TMyRegistry::showchat}}},
        {"Chat",
         {{"speed", &TMyRegistry::speed},
          {"system", &TMyRegistry::system},
          {"private", &TMyRegistry::private_},
          {"sound", &TMyRegistry::sound},
          {"popup", &TMyRegistry::popup},
          {"newOnPrivate", &TMyRegistry::newOnPrivate},
          {"clearOnClose", &TMyRegistry::clearOnClose},
          {"HiliteKlanPrivate", &TMyRegistry::HiliteKlanPrivate},
          {"SaveChatLogs", &TMyRegistry::SaveChatLogs},
          {"StoreOnMove", &TMyRegistry::StoreOnMove},
          {"AddTabClear", &TMyRegistry::AddTabClear},
          {"TabClearConfirm", &TMyRegistry::TabClearConfirm}}},
        {"OnlineList",
         {{"sortEnabled", &TMyRegistry::sortEnabled}, {"autoUpdate", &TMyRegistry::autoUpdate}}},
        {"autohit",
         {{"b1", &TMyRegistry::b1},
          {"b2", &TMyRegistry::b2},
          {"b3", &TMyRegistry::b3},
          {"b4", &TMyRegistry::b4},
          {"b5", &TMyRegistry::b5},
          {"s1", &TMyRegistry::s1},
          {"s2", &TMyRegistry::s2},
          {"s3", &TMyRegistry::s3},
          {"s4", &TMyRegistry::s4},
          {"s5", &TMyRegistry::s5},
          {"guarant", &TMyRegistry::guarant},
          {"reminder", &TMyRegistry::reminder}}},
        {"cache", {{"enabled", &TMyRegistry::cacheEnabled}}},  // dir: see LoadCache/SaveCache
        {"Proxy",
         {{"host", &TMyRegistry::proxyHost},
          {"port", &TMyRegistry::proxyPort},
          {"enabled", &TMyRegistry::proxyEnabled}}},
        {"keys", {{"password", &TMyRegistry::passwordKey}, {"office", &TMyRegistry::officeKey}}},
        {"update", {{"key", &TMyRegistry::updateKey}}},
    };
    return layout;
}

const Section& OrvaneSection() {
    static const Section s = {"Orvane",
                              {{"AutoEnter", &TMyRegistry::AutoEnter},
                               {"Login", &TMyRegistry::Login},
                               {"Password", &TMyRegistry::Password}}};
    return s;
}

// The former registry values (settings/engine). Attribute names are the registry value names
// without blanks (XML names cannot hold blanks).
constexpr const char* kEngineImages = "DisplayInlineImages";
constexpr const char* kEngineVideos = "DisplayInlineVideos";
constexpr const char* kEngineAnimations = "Play_Animations";
constexpr const char* kEngineSounds = "Play_Background_Sounds";
constexpr const char* kEngineNoDebugger = "DisableScriptDebugger";
constexpr const char* kEngineNoDebuggerIE = "DisableScriptDebuggerIE";
constexpr const char* kEngineZoom = "ZoomFactor";

struct EngineFlag {
    const char* attribute;
    int TMyRegistry::*field;
};
// Load order: Images, Videos, Animations, Background sounds (the order they are read in).
const EngineFlag kEngineFlags[] = {{kEngineImages, &TMyRegistry::showImages},
                                   {kEngineVideos, &TMyRegistry::showVideos},
                                   {kEngineAnimations, &TMyRegistry::playAnimations},
                                   {kEngineSounds, &TMyRegistry::playSounds}};

bool ParseInt64(const char* s, long long& out) {
    if (!s || !*s) return false;
    const char* p = s;
    bool neg = false;
    if (*p == '-' || *p == '+') neg = (*p++ == '-');
    if (!*p) return false;
    long long v = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
        if (v > (1LL << 40)) return false;
    }
    out = neg ? -v : v;
    return true;
}

bool ParseInt(const char* s, int& out) {
    long long v;
    if (!ParseInt64(s, v) || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseFlag(const char* s, bool& out) {
    const std::string l = Cp1251::Lower(s ? s : "");
    if (l == "true") { out = true; return true; }
    if (l == "false") { out = false; return true; }
    int v;
    if (!ParseInt(s, v)) return false;
    out = v != 0;
    return true;
}

const char* FlagText(bool b) { return b ? "True" : "False"; }

bool IsValidUpdateKey(const std::string& k) {
    if (k.size() != 64) return false;
    for (char c : k)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

bool IsValidKey(const std::string& k) {
    if (k.empty()) return false;
    for (unsigned char c : k)
        if (c < 33 || c > 126) return false;
    return true;
}

std::string FieldText(const TMyRegistry& r, const AnyField& f) {
    if (auto p = std::get_if<IntField>(&f)) return std::to_string(r.**p);
    if (auto p = std::get_if<FlagField>(&f)) return FlagText(r.**p);
    return r.*std::get<TextField>(f);
}

pugi::xml_node Child(pugi::xml_node parent, const char* name) {
    pugi::xml_node n = parent.child(name);
    if (!n) n = parent.append_child(name);
    return n;
}

void SetAttr(pugi::xml_node e, const char* name, const std::string& value) {
    pugi::xml_attribute a = e.attribute(name);
    if (!a) a = e.append_attribute(name);
    a.set_value(value.c_str());
}

// Reading one attribute: convert, or repair with the current value.
void ReadKey(TMyRegistry& r, pugi::xml_node e, const Key& k) {
    pugi::xml_attribute a = e.attribute(k.attribute);
    if (!a) {
        SetAttr(e, k.attribute, FieldText(r, k.field));
        return;
    }
    bool ok = true;
    if (auto p = std::get_if<IntField>(&k.field)) {
        int v;
        ok = ParseInt(a.value(), v);
        if (ok) r.**p = v;
    } else if (auto p = std::get_if<FlagField>(&k.field)) {
        bool v;
        ok = ParseFlag(a.value(), v);
        if (ok) r.**p = v;
    } else {
        TextField f = std::get<TextField>(k.field);
        if (f == &TMyRegistry::passwordKey || f == &TMyRegistry::officeKey) {
            ok = IsValidKey(a.value());
            if (ok) r.*f = a.value();
        } else if (f == &TMyRegistry::updateKey) {
            ok = IsValidUpdateKey(a.value());
            if (ok) r.*f = a.value();
        } else {
            r.*f = a.value();
        }
    }
    if (!ok) a.set_value(FieldText(r, k.field).c_str());
}

void ReadSection(TMyRegistry& r, pugi::xml_node parent, const Section& s) {
    pugi::xml_node e = Child(parent, s.name);
    for (const Key& k : s.keys) ReadKey(r, e, k);
}

void WriteSection(const TMyRegistry& r, pugi::xml_node parent, const Section& s) {
    pugi::xml_node e = Child(parent, s.name);
    for (const Key& k : s.keys) SetAttr(e, k.attribute, FieldText(r, k.field));
}

bool IsDirectory(const std::string& p) {
    struct stat st;
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

pugi::xml_node DocumentElement(CXMLWraper& doc) {
    if (!doc.root) doc.root = doc.doc.document_element();
    return doc.root;
}

int ClampInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

TMyRegistry* MyRegistry() { return Slot(); }
void SetMyRegistry(TMyRegistry* settings) { Slot() = settings; }

TMyRegistry::TMyRegistry(std::string folder, bool createFolders, bool publish) {
    try {
        if (folder.empty()) folder = DefaultProgramFolder();
        programFolder = WithTrailingSlash(std::move(folder));
        cacheDir = UserFoldersFor(programFolder).imageCache;
        siteHost = Hosts().siteHost;
        aboutHost = Hosts().aboutHost;
        if (createFolders) CreateProgramFolders(programFolder);
    } catch (...) {
        LogSwallowed(LogCategory::Data, "making the program folders");
        ShowError("Error while creating InfoObject.");
    }
    if (publish) SetMyRegistry(this);
}

TMyRegistry::~TMyRegistry() {
    if (Slot() == this) Slot() = nullptr;
}

void TMyRegistry::LoadKeys(CXMLWraper& usersDocument) {
    // Reads only (no element is created here, so the layout keeps its order); Load() repairs.
    pugi::xml_node keys = DocumentElement(usersDocument).child("settings").child("keys");
    if (!keys) return;
    if (IsValidKey(keys.attribute("password").value())) passwordKey = keys.attribute("password").value();
    if (IsValidKey(keys.attribute("office").value())) officeKey = keys.attribute("office").value();
}

void TMyRegistry::Load() {
    if (TQV* qv = QV()) Load(qv->usersDocument);
}

void TMyRegistry::Save() {
    if (TQV* qv = QV()) Save(qv->usersDocument);
}

void TMyRegistry::Load(CXMLWraper& usersDocument) {
    pugi::xml_node base = DocumentElement(usersDocument);
    if (!base) return;
    pugi::xml_node settings = Child(base, "settings");
    for (const Section& s : Layout()) {
        if (std::string(s.name) == "cache") {
            pugi::xml_node cache = Child(settings, "cache");
            // The cache folder rule: the text is taken only when that folder exists.
            pugi::xml_attribute dir = cache.attribute("dir");
            if (!dir) dir = cache.append_attribute("dir");  // written as an empty text
            const std::string text = dir.value();
            if (IsDirectory(text)) cacheDir = text;
        }
        ReadSection(*this, settings, s);
    }
    ReadSection(*this, base, OrvaneSection());

    // The former registry values.
    pugi::xml_node engine = Child(settings, "engine");
    for (const EngineFlag& f : kEngineFlags) {
        pugi::xml_attribute a = engine.attribute(f.attribute);
        if (a) this->*f.field = std::string(a.value()) == "yes" ? 1 : 0;
    }
    SetAttr(engine, kEngineNoDebugger, "yes");
    SetAttr(engine, kEngineNoDebuggerIE, "yes");
    if (pugi::xml_attribute z = engine.attribute(kEngineZoom)) {
        long long v;
        if (ParseInt64(z.value(), v)) zoom = ClampInt(v / 1000);
    }
}

void TMyRegistry::Save(CXMLWraper& usersDocument) {
    pugi::xml_node base = DocumentElement(usersDocument);
    if (!base) return;
    pugi::xml_node settings = Child(base, "settings");
    for (const Section& s : Layout()) {
        if (std::string(s.name) == "OnlineList") {
            pugi::xml_node list = Child(settings, "OnlineList");
            if (!list.first_child()) {  // "has no child elements"
                for (const char* caption : kDefaultOnlineListCaptions) {
                    pugi::xml_node item = list.append_child("item");
                    item.append_attribute("caption").set_value(caption);
                    item.append_attribute("enabled").set_value("False");
                    item.append_attribute("order").set_value("0");
                }
            }
        }
        if (std::string(s.name) == "cache") SetAttr(Child(settings, "cache"), "dir", cacheDir);
        WriteSection(*this, settings, s);
    }
    WriteSection(*this, base, OrvaneSection());

    pugi::xml_node engine = Child(settings, "engine");
    // Save order: Images, Videos, Animations, Background sounds.
    SetAttr(engine, kEngineImages, showImages ? "yes" : "no");
    SetAttr(engine, kEngineVideos, showVideos ? "yes" : "no");
    SetAttr(engine, kEngineAnimations, playAnimations ? "yes" : "no");
    SetAttr(engine, kEngineSounds, playSounds ? "yes" : "no");
    SetAttr(engine, kEngineNoDebugger, "yes");
    SetAttr(engine, kEngineNoDebuggerIE, "yes");
    SetAttr(engine, kEngineZoom, std::to_string(static_cast<long long>(zoom) * 1000));
}

std::vector<std::pair<std::string, std::string>> TMyRegistry::SettingLines(bool showSecrets) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Section& s : Layout()) {
        if (std::string(s.name) == "cache") out.emplace_back("cache/dir", cacheDir);
        for (const Key& k : s.keys)
            out.emplace_back(std::string(s.name) + "/" + k.attribute, FieldText(*this, k.field));
    }
    out.emplace_back(std::string("engine/") + kEngineImages, showImages ? "yes" : "no");
    out.emplace_back(std::string("engine/") + kEngineVideos, showVideos ? "yes" : "no");
    out.emplace_back(std::string("engine/") + kEngineAnimations, playAnimations ? "yes" : "no");
    out.emplace_back(std::string("engine/") + kEngineSounds, playSounds ? "yes" : "no");
    out.emplace_back(std::string("engine/") + kEngineNoDebugger, "yes");
    out.emplace_back(std::string("engine/") + kEngineNoDebuggerIE, "yes");
    out.emplace_back(std::string("engine/") + kEngineZoom,
                     std::to_string(static_cast<long long>(zoom) * 1000));
    for (const Key& k : OrvaneSection().keys) {
        std::string value = FieldText(*this, k.field);
        if (!showSecrets && k.field == AnyField(&TMyRegistry::Password) && !value.empty())
            value = "********";
        out.emplace_back(std::string("Orvane/") + k.attribute, value);
    }
    out.emplace_back("users/Encoded", FlagText(encodePasswords));
    return out;
}

int TMyRegistry::BrowserVersion() {
    if (browserVersion == 0) browserVersion = kBrowserEngineMajorVersion;
    return browserVersion;
}

const char* TMyRegistry::PageArgumentSeparator() { return BrowserVersion() >= 7 ? "?" : "#"; }

int TMyRegistry::NextRandom() {
    randSeed_ = randSeed_ * 22695477u + 1u;
    return static_cast<int>((randSeed_ >> 16) & 0x7FFF);
}

void TMyRegistry::WeightsToThresholds(const int w[5], int out[5]) {
    long long sum = 0;
    long long t[5];
    for (int i = 0; i < 5; ++i) {
        sum += w[i];
        t[i] = 10 * sum;
    }
    if (t[4] <= 0) {
        const long long last = t[4];
        for (int i = 0; i < 5; ++i) t[i] = last + 10LL * (i + 1);
    }
    for (int i = 0; i < 5; ++i) out[i] = ClampInt(t[i]);
}

int TMyRegistry::ZoneForRandom(const int u[5], int r) {
    long long prev = -1;
    for (int i = 0; i < 5; ++i) {
        if (prev < r && r <= u[i]) return i;
        prev = u[i];
    }
    return 0;
}

void TMyRegistry::BuildThresholds(int t[10]) {
    SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    const int s[5] = {s1, s2, s3, s4, s5};
    const int b[5] = {b1, b2, b3, b4, b5};
    WeightsToThresholds(s, t);
    WeightsToThresholds(b, t + 5);
}

int TMyRegistry::PickAttackZone(const int t[10]) {
    const int r = NextRandom();
    if (t[4] == 0) return 0;  // (no division by zero)
    return ZoneForRandom(t, r % t[4]);
}

int TMyRegistry::PickBlockZone(const int t[10]) {
    const int r = NextRandom();
    if (t[9] == 0) return 0;
    return ZoneForRandom(t + 5, r % t[9]);
}

}  // namespace qv
