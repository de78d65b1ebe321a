#pragma once
// A page of the site's folder chosen for a request, with the values its %KEY% markers take.

#include <map>
#include <string>

namespace qvdemo {

struct PageChoice {
    std::string file;                           // below the host's folder
    std::map<std::string, std::string> values;  // Windows-1251
    int status = 200;
};

}  // namespace qvdemo
