/*
 * Builds the settings object's defaults and folders, moves its options between the fields and the
 * settings document through COptionTable, and picks random attack and block zones. Load, Save and
 * LoadKeys all reach the document through DocumentElement, which caches the root in the wrapper.
 * Set and SetNumber change one option by name and notify its subscribers only when the stored
 * value really changed. BuildThresholds must run before PickAttackZone or PickBlockZone, because
 * it seeds the generator and fills the ten thresholds they read.
 */
#include "core/TMyRegistry.h"


#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <variant>

#include "core/AppFolders.h"
#include "core/COptionTable.h"
#include "core/CXMLWraper.h"
#include "core/Log.h"
#include "core/MessageBoxes.h"
#include "core/TQV.h"

namespace qv {
namespace {

// Fills the wrapper's cached root from the parsed document on first use; an empty document yields
// a null node, which Load and Save then skip.
pugi::xml_node DocumentElement(CXMLWraper& doc) {
    if (!doc.root) doc.root = doc.doc.document_element();
    return doc.root;
}

// Narrows a 64-bit sum into int range instead of letting it wrap: five weights of INT_MAX give 10
// × 5 × INT_MAX, stored as INT_MAX.
int ClampInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

TMyRegistry::TMyRegistry(std::string folder, bool createFolders) {
    COptionTable::SetDefaults(*this);
    // Defaults are set before the try, so a failure in folder setup still leaves a complete set of
    // values; the error is logged and shown, never thrown.
    try {
        if (folder.empty()) folder = DefaultProgramFolder();
        programFolder = WithTrailingSlash(std::move(folder));
        cacheDir = UserFoldersFor(programFolder).imageCache;
        if (createFolders) CreateProgramFolders(programFolder);
    } catch (...) {
        LogSwallowed(LogCategory::Data, "making the program folders");
        ShowError("Error while creating InfoObject.");
    }
}

TMyRegistry::~TMyRegistry() = default;

void TMyRegistry::LoadKeys(CXMLWraper& usersDocument) {
    // Reads only (no element is created here, so the layout keeps its order); Load() repairs.
    pugi::xml_node keys = DocumentElement(usersDocument).child("settings").child("keys");
    // Without a keys element, passwordKey and officeKey keep their defaults.
    if (!keys) return;
    for (const char* name : {"keys/password", "keys/office"}) {
        const COptionRow* row = COptionTable::Find(name);
        COptionTable::Take(*this, *row, keys.attribute(row->key).value());  // refused when not valid
    }
}

void TMyRegistry::Load(CXMLWraper& usersDocument) {
    pugi::xml_node base = DocumentElement(usersDocument);
    if (base) COptionTable::Load(*this, base);
}

void TMyRegistry::Save(CXMLWraper& usersDocument) {
    pugi::xml_node base = DocumentElement(usersDocument);
    if (base) COptionTable::Save(*this, base);
}

std::vector<std::pair<std::string, std::string>> TMyRegistry::SettingLines(bool showSecrets) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const COptionRow& row : COptionTable::Rows()) {
        std::string value = COptionTable::Text(*this, row);
        // Only a non-empty password is masked, so an unset one still shows as empty.
        if (!showSecrets && row.field == OptionField(&TMyRegistry::Password) && !value.empty()) value = "********";
        out.emplace_back(row.Name(), value);
    }
    return out;
}

bool TMyRegistry::Set(const std::string& name, const std::string& text) {
    const COptionRow* row = COptionTable::Find(name);
    if (!row || row->kind == OptionKind::Fixed) return false;
    const std::string before = COptionTable::Text(*this, *row);
    if (!COptionTable::Take(*this, *row, text)) return false;
    // Compared as stored text, so writing the same value again, or a text that reads to it,
    // notifies nobody.
    if (COptionTable::Text(*this, *row) != before) notices_.Notify(name);
    return true;
}

bool TMyRegistry::SetNumber(const std::string& name, int value) {
    const COptionRow* row = COptionTable::Find(name);
    // Rows without a field and text rows are refused; flags and numbers go through
    // COptionTable::SetNumber.
    if (!row || std::holds_alternative<std::monostate>(row->field) ||
        std::holds_alternative<std::string TMyRegistry::*>(row->field))
        return false;
    const int before = COptionTable::Number(*this, *row);
    COptionTable::SetNumber(*this, *row, value);
    // Read back after the set, so the notice follows the value actually stored, not the one
    // passed.
    if (COptionTable::Number(*this, *row) != before) notices_.Notify(name);
    return true;
}

int TMyRegistry::BrowserVersion() {
    // Zero means unset; a non-zero value already in the field is kept.
    if (browserVersion == 0) browserVersion = kBrowserEngineMajorVersion;
    return browserVersion;
}

const char* TMyRegistry::PageArgumentSeparator() { return BrowserVersion() >= 7 ? "?" : "#"; }

int TMyRegistry::NextRandom() {
    // Linear congruential step modulo 2^32 through unsigned wraparound; the result is bits 16 to
    // 30, so 0 ... 32767.
    randSeed_ = randSeed_ * 22695477u + 1u;
    return static_cast<int>((randSeed_ >> 16) & 0x7FFF);
}

// Turns weights into cumulative sums times 10: weights 1,2,3,4,0 give 10,30,60,100,100. When the
// total is not positive, the five zones get equal widths of 10 above the last sum, so all-zero
// weights give 10,20,30,40,50.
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

// Returns the first zone whose range (previous threshold, u[i]] holds r. With 10,30,60,100,100 and
// r = 45: 45 > 30 and 45 <= 60, so zone 2; r = 0 gives zone 0, and a zone of weight zero, having
// an empty range, is never chosen. No match returns 0.
int TMyRegistry::ZoneForRandom(const int u[5], int r) {
    long long prev = -1;
    for (int i = 0; i < 5; ++i) {
        if (prev < r && r <= u[i]) return i;
        prev = u[i];
    }
    return 0;
}

void TMyRegistry::BuildThresholds(int t[10]) {
    // Reseeds with the current time on every call, so two calls within the same second restart the
    // same sequence.
    SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    const int s[5] = {s1, s2, s3, s4, s5};
    const int b[5] = {b1, b2, b3, b4, b5};
    WeightsToThresholds(s, t);
    WeightsToThresholds(b, t + 5);
}

int TMyRegistry::PickAttackZone(const int t[10]) {
    const int r = NextRandom();
    // The draw happens before the zero check, so the generator advances even when zone 0 is
    // returned directly.
    if (t[4] == 0) return 0;  // (no division by zero)
    return ZoneForRandom(t, r % t[4]);
}

int TMyRegistry::PickBlockZone(const int t[10]) {
    const int r = NextRandom();
    // Same as PickAttackZone on the block half, t[5..9].
    if (t[9] == 0) return 0;
    return ZoneForRandom(t + 5, r % t[9]);
}

}  // namespace qv
