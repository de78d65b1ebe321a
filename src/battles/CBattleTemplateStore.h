#pragma once
// The battle request templates, stored in the section `battleShablons` of inf/users.xml. The
// one place that finds the section: reading never adds it; the editor, which writes, gets it
// created.

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "battles/CBattleTemplates.h"

namespace qv {

class CXMLWraper;

class CBattleTemplateStore {
public:
    explicit CBattleTemplateStore(CXMLWraper& users);

    int Count() const;
    // Captions in list order (UTF-8).
    std::vector<std::string> Captions() const;
    // The request of template n with the session value (empty when there is none).
    BattleRequest BuildRequest(int n, const std::string& session) const;
    // The templates window's editor, over the section (created when missing).
    CBattleTemplates Templates();

private:
    CBattleTemplates Reader() const;
    pugi::xml_node root_;
};

}  // namespace qv
