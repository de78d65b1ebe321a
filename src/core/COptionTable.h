#pragma once
// The one list of the program's stored options (rows in COptionRow.h): load, save, the
// defaults of the settings object, `qvtool settings` and the settings dialog's controls all
// walk it. To add an option: a field in TMyRegistry.h, a row in COptionTable.cpp (its place
// decides where the settings document keeps it), and, when the player may change it, a control
// bound to the row's name on a settings page; code that uses it subscribes to its name
// (TMyRegistry::Notices()).

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/COptionRow.h"

namespace qv {

class TMyRegistry;

class COptionTable {
public:
    // Every row, in the order of the settings document (settings sections, then Orvane, then
    // the value kept by the data module).
    static const std::vector<COptionRow>& Rows();
    // The row named "section/key", or nullptr.
    static const COptionRow* Find(const std::string& name);

    // The value as the settings document holds it.
    static std::string Text(const TMyRegistry& settings, const COptionRow& row);
    // Takes text as the document would give it; false (field unchanged) when it does not read
    // as the row's kind or the row refuses it.
    static bool Take(TMyRegistry& settings, const COptionRow& row, const std::string& text);
    // Numbers of Int, Flag, YesNo and Zoom rows (a flag is 0/1); 0 for other kinds.
    static int Number(const TMyRegistry& settings, const COptionRow& row);
    static void SetNumber(TMyRegistry& settings, const COptionRow& row, int value);

    // The value the dialog shows for a stored value: the nearest of the row's choices or of
    // its range; the value itself when the row has neither.
    static int Nearest(const COptionRow& row, int value);

    // Every field at its row's default (rows without a default are left alone).
    static void SetDefaults(TMyRegistry& settings);
    // Load: every row's attribute read into its field; a missing or unreadable one is written
    // back from the field (repaired). Save: every row written. base is the document element.
    static void Load(TMyRegistry& settings, pugi::xml_node base);
    static void Save(const TMyRegistry& settings, pugi::xml_node base);

    // The names of the rows whose stored text differs between a and b.
    static std::vector<std::string> Differences(const TMyRegistry& a, const TMyRegistry& b);
};

}  // namespace qv
