#pragma once
// A dresser set as data: a name and one item identifier per place of the doll ("" for an empty
// place). It comes from the dresser's "save:" address, lives as one line of the set list
// ("name,"id","undefined",...", Windows-1251) and goes back to the dresser as a list of
// identifiers, never as script. Anything else is refused: a name with control characters or a
// comma, an item that is not a plain identifier, more items than the doll has places.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class CComplectSet {
public:
    // Places of the doll.
    static constexpr size_t kPlaces = 14;
    static constexpr size_t kMaxName = 64;
    static constexpr size_t kMaxItem = 64;

    // The text of a "save://qv/NAME&items=ITEMS" address after its percent-decoding (cp1251):
    // the name is trimmed, a "%20" left in it reads as a space.
    static std::optional<CComplectSet> FromSaveAddress(std::string_view address);
    // One line of the set list.
    static std::optional<CComplectSet> FromLine(std::string_view line);
    // Builds a set; nullopt when the name or an item breaks the rules above.
    static std::optional<CComplectSet> Make(std::string_view name, const std::vector<std::string>& items);

    // The list line: name + "," + every item quoted ("undefined" for an empty place).
    std::string Line() const;

    const std::string& Name() const { return name_; }
    const std::vector<std::string>& Items() const { return items_; }

    static bool IsValidName(std::string_view name);
    static bool IsValidItem(std::string_view item);

private:
    static std::optional<CComplectSet> FromNameAndItems(std::string_view name, std::string_view items);

    std::string name_;
    std::vector<std::string> items_;
};

}  // namespace qv
