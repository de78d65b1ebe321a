/*
 * Validates dresser sets and converts them between the save address, the list line and the item
 * list. Both text forms pass through FromNameAndItems, which splits the quoted identifiers. Make
 * does the final checks and is the only path that builds a set.
 */
#include "pages/CComplectSet.h"

#include "core/text/TextEscape.h"
#include "core/text/TextSearch.h"

namespace qv {

namespace {

constexpr std::string_view kSavePrefix = "save://qv/";
constexpr std::string_view kItemsMark = "&items=";
constexpr std::string_view kEmptyPlace = "\"undefined\"";

bool StartsWithI(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool CComplectSet::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxName) return false;
    for (char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Control characters would split the list's line or hide in the drop-down; a comma
        // ends the name in the line.
        if (c < 0x20 || c == 0x7f || c == ',' || c == '"') return false;
    }
    return true;
}

bool CComplectSet::IsValidItem(std::string_view item) {
    if (item.size() > kMaxItem) return false;
    // An empty item passes, which is how an empty place is held.
    for (char c : item)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

std::optional<CComplectSet> CComplectSet::Make(std::string_view name, const std::vector<std::string>& items) {
    // A set needs at least one item and no more than kPlaces (14).
    if (!IsValidName(name) || items.empty() || items.size() > kPlaces) return std::nullopt;
    for (const auto& item : items)
        if (!IsValidItem(item)) return std::nullopt;
    CComplectSet set;
    set.name_ = std::string(name);
    set.items_ = items;
    return set;
}

std::optional<CComplectSet> CComplectSet::FromNameAndItems(std::string_view name, std::string_view items) {
    std::vector<std::string> list;
    for (size_t start = 0;;) {
        const size_t comma = items.find(',', start);
        const std::string_view part = items.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // For example, "a1","undefined",x gives a1, then an empty place, and then the unquoted x
        // makes the whole set fail.
        if (part == kEmptyPlace) {
            list.emplace_back();
        } else {
            if (part.size() < 3 || part.front() != '"' || part.back() != '"') return std::nullopt;
            const std::string_view id = part.substr(1, part.size() - 2);
            // A quoted empty id "" is refused; only the undefined marker stands for an empty
            // place.
            if (id.empty() || !IsValidItem(id)) return std::nullopt;
            list.emplace_back(id);
        }
        // Checked on each part so that an overlong list stops early; Make checks the count again.
        if (list.size() > kPlaces) return std::nullopt;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return Make(name, list);
}

std::optional<CComplectSet> CComplectSet::FromSaveAddress(std::string_view address) {
    if (!StartsWithI(address, kSavePrefix)) return std::nullopt;
    const std::string text = TextEscape::DecodeSpaces(address.substr(kSavePrefix.size()));
    const size_t mark = text.find(kItemsMark);
    if (mark == std::string::npos) return std::nullopt;
    // The name ends at the first "&items=", and everything after it is the item list.
    const std::string name = TextSearch::Trim(text.substr(0, mark));
    return FromNameAndItems(name, std::string_view(text).substr(mark + kItemsMark.size()));
}

std::optional<CComplectSet> CComplectSet::FromLine(std::string_view line) {
    // The name runs to the first comma, which is why IsValidName refuses commas.
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    return FromNameAndItems(line.substr(0, comma), line.substr(comma + 1));
}

std::string CComplectSet::Line() const {
    std::string line = name_;
    // A set named Bow with items {"a1",""} gives Bow,"a1","undefined", which FromLine reads back
    // as the same set.
    for (const auto& item : items_) line += item.empty() ? "," + std::string(kEmptyPlace) : ",\"" + item + "\"";
    return line;
}

}  // namespace qv
