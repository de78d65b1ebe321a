#pragma once
// One stored option of the settings object: where the settings document keeps it, the field
// that holds it while the program runs, how its text reads, the values it may take, its
// default, and what the settings dialog shows for it.

#include <string>
#include <variant>
#include <vector>

namespace qv {

class TMyRegistry;

enum class OptionKind {
    Int,     // decimal integer
    Flag,    // "True"/"False"; reads any letter case or a decimal integer (non-zero = true)
    Text,    // taken as written
    Folder,  // text taken on load only when that folder exists (the image cache folder)
    YesNo,   // 0/1 written "yes"/"no", read only when present (the browser engine switches)
    Zoom,    // percent, written × 1000, read only when present
    Fixed,   // no field: the constant default is written on every load and save
};

enum class OptionPlace {
    Settings,  // element `section` below `settings`
    Base,      // element `section` beside `settings` (Orvane)
    Data,      // kept and written by the data module (users/Encoded); shown, not loaded here
};

using OptionField = std::variant<std::monostate, int TMyRegistry::*, bool TMyRegistry::*,
                                 std::string TMyRegistry::*>;

struct COptionRow {
    const char* section;
    const char* key;
    OptionField field;
    OptionKind kind = OptionKind::Int;
    OptionPlace place = OptionPlace::Settings;
    // The default as stored text; nullptr when the program computes it (the cache folder).
    const char* defaultText = "0";
    // The values the dialog offers: min ... max when min <= max.
    int min = 1, max = 0;
    // Captions of the values 0, 1, 2 … when the dialog offers a list (UTF-8).
    std::vector<const char*> choices = {};
    // The dialog's caption (UTF-8; empty: no control) and a one-line description.
    const char* caption = "";
    const char* description = "";
    // True when the program takes the option only at its next start.
    bool afterRestart = false;
    // A text value is taken only when this accepts it (else the current value is kept and
    // written back).
    bool (*accepts)(const std::string&) = nullptr;

    std::string Name() const { return std::string(section) + "/" + key; }
    bool HasRange() const { return min <= max; }
};

}  // namespace qv
