#pragma once
// Language texts: numbered user-interface texts read once from
// language/QV_RUS.LNG. The file may be UTF-8 (as shipped) or Windows-1251 (as the original);
// a file that is not valid UTF-8 is read as Windows-1251. The reading rules run on the
// Windows-1251 form.

#include <map>
#include <string>
#include <string_view>

namespace qv {

class CLocalizer {
public:
    // Reads the file; a missing or unreadable file leaves the table empty. Returns false then.
    // Replaces what was loaded before.
    bool LoadFile(const std::string& path);
    // Reads the given file content (UTF-8 or Windows-1251) with the reading rules.
    void LoadText(std::string_view content);
    void Clear() { entries_.clear(); }

    // The text of a number, escapes "\n", "\r" and "\042" replaced; "" when absent. UTF-8.
    std::string Text(int number) const;
    // The same as Windows-1251 bytes (for texts that go into game pages or the chat).
    std::string TextCp1251(int number) const;
    bool Has(int number) const;
    size_t Count() const { return entries_.size(); }
    // The raw entries (key -> value, Windows-1251, escapes not replaced).
    const std::map<std::string, std::string>& Entries() const { return entries_; }

private:
    std::map<std::string, std::string> entries_;
};

// The process-wide language texts (a static object; loaded at start before the data files).
CLocalizer& Localizer();
// Shorthand for Localizer().Text(number).
std::string LangText(int number);

}  // namespace qv
