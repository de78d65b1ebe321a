/*
 * Converts between band and position vectors and the `Rebar` and `ToolBar` children of a settings
 * node. Each writer replaces its whole section through Emptied, so reading back gives the same
 * items in the same order. The exception is ReadToolBar, which also drops positions at or above
 * actionCount. ReadRebar never adds a section, while ReadToolBar creates an empty `ToolBar` when
 * it is missing.
 */
#include "core/CBandLayout.h"

#include <cstring>

namespace qv {

namespace {

// Finds or appends the child and removes all of its child nodes. Attributes on the section node
// itself are kept.
pugi::xml_node Emptied(pugi::xml_node settings, const char* name) {
    pugi::xml_node node = settings.child(name);
    if (!node) node = settings.append_child(name);
    while (node.first_child()) node.remove_child(node.first_child());
    return node;
}

}  // namespace

std::vector<CBandLayout::Band> CBandLayout::ReadRebar(pugi::xml_node settings) {
    std::vector<Band> bands;
    for (pugi::xml_node item : settings.child("Rebar").children("item")) {
        if (!item.attribute("id")) continue;
        Band b;
        b.id = item.attribute("id").as_int(-1);
        b.index = item.attribute("index").as_int(0);
        // Only the exact text "True" counts; "true" or "1" reads as no break.
        b.lineBreak = std::strcmp(item.attribute("break").value(), "True") == 0;
        // The attribute is spelled this way in every saved file.
        b.width = item.attribute("widht").as_int(0);
        bands.push_back(b);
    }
    return bands;
}

void CBandLayout::WriteRebar(pugi::xml_node settings, const std::vector<Band>& bands) {
    if (!settings) return;
    pugi::xml_node rebar = Emptied(settings, "Rebar");
    for (const Band& b : bands) {
        pugi::xml_node item = rebar.append_child("item");
        item.append_attribute("id") = b.id;
        item.append_attribute("index") = b.index;
        // The writer uses "True" and "False" so that the reader's exact comparison matches.
        item.append_attribute("break") = b.lineBreak ? "True" : "False";
        item.append_attribute("widht") = b.width;
    }
}

std::vector<int> CBandLayout::ReadToolBar(pugi::xml_node settings, int actionCount) {
    std::vector<int> positions;
    if (!settings) return positions;
    pugi::xml_node bar = settings.child("ToolBar");
    // Unlike ReadRebar, reading here adds the section to the document.
    if (!bar) bar = settings.append_child("ToolBar");
    for (pugi::xml_node item : bar.children("item")) {
        if (!item.attribute("id")) continue;
        const int id = item.attribute("id").as_int(-1);
        // With actionCount 5, ids 0 to 4 are kept in file order, duplicates included, while 5 and
        // -1 are dropped.
        if (id >= 0 && id < actionCount) positions.push_back(id);
    }
    return positions;
}

void CBandLayout::WriteToolBar(pugi::xml_node settings, const std::vector<int>& positions) {
    if (!settings) return;
    pugi::xml_node bar = Emptied(settings, "ToolBar");
    for (int id : positions) bar.append_child("item").append_attribute("id") = id;
}

}  // namespace qv
