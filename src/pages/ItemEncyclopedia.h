#pragma once
// The item renderer of the encyclopedia: one element of the items document (inf/items.xml)
// as an HTML block, by filling the template "ENC_ITEM.HTM" (title link, picture, description
// lines), and the list of a category's items within a level range.
//
// Results are Windows-1251 text (they go to page scripts). Item names that come from pages
// (ItemContent, ItemTitle) are Windows-1251; categories are UTF-8, as the documents hold them.
// Main thread only: the lookups may add elements to the items document in memory.

#include <string>

#include <pugixml.hpp>

namespace qv {

class TQV;

struct Deployment;

// The whole block: the template with "{Item_Title}", "{Item_Image}" and "{Item_Info}" filled
// in this order; "ERROR: NO OBJECT" without a template or an element.
std::string ItemPage(pugi::xml_node item, const std::string& templateText, const Deployment& hosts);
// The same with the template read anew from the resource folder and the deployment values.
std::string ItemPage(pugi::xml_node item);

std::string ItemTitleHtml(pugi::xml_node item, const Deployment& hosts);
std::string ItemImageHtml(pugi::xml_node item, const Deployment& hosts);
std::string ItemInfoHtml(pugi::xml_node item);

// The picture folder of a category ("knives" -> "3/4/"); "" for an unknown category.
std::string ItemPictureFolder(const std::string& category);

// The armour value text of a pair ("5", "10" -> "5-10 (4-6d)").
std::string ArmourValueText(int first, int second);
// An attack value in words ("often" -> "Часты"); other values unchanged. UTF-8 in, cp1251 out.
std::string AttackValueText(const std::string& value);

// Every item of the category whose required level lies in low ... high, in document order,
// rendered with ItemPage and joined without separator.
std::string CategoryItems(pugi::xml_node itemsRoot, const std::string& category, int low, int high,
                          const std::string& templateText, const Deployment& hosts);

// Over the data module's items document, the resource template and Hosts().
std::string ItemContent(const TQV& data, const std::string& name);
std::string ItemTitle(const TQV& data, const std::string& name);

}  // namespace qv
