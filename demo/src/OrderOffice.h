#pragma once
// The order's office pages the client's menu opens: the battle application monitor, the lists of
// healers, mercenaries and thieves, and the client's forum topics.

#include <map>
#include <optional>
#include <string>

#include "PageChoice.h"

namespace qvdemo {

class OrderOffice {
public:
    using Fields = std::map<std::string, std::string>;
    // The page for a path of the office site, or nothing for a path it leaves to the files.
    static std::optional<PageChoice> Route(const std::string& path, const Fields& query);
};

}  // namespace qvdemo
