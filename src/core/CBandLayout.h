#pragma once
// The saved layout of the main window's band bar and action tool bar, below the users file's
// `settings` section: `Rebar` (one item per band: id, index, break, widht) and `ToolBar` (one
// item per button: the position of its action in the action list).

#include <pugixml.hpp>
#include <vector>

namespace qv {

class CBandLayout {
public:
    // Band ids: the menu, the browser tool bar, the action tool bar.
    enum BandId { kMenuBand = 0, kBrowserBand = 1, kActionBand = 2 };
    struct Band {
        int id = 0;
        int index = 0;
        bool lineBreak = false;
        int width = 0;
    };

    // The saved bands in file order; items without an id are skipped.
    static std::vector<Band> ReadRebar(pugi::xml_node settings);
    static void WriteRebar(pugi::xml_node settings, const std::vector<Band>& bands);
    // Action positions of the saved buttons, in order; positions not below actionCount skipped.
    // Creates an empty `ToolBar` when missing.
    static std::vector<int> ReadToolBar(pugi::xml_node settings, int actionCount);
    static void WriteToolBar(pugi::xml_node settings, const std::vector<int>& positions);
};

}  // namespace qv
