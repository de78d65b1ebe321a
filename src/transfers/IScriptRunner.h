#pragma once
// Runs a script in the main window's game page (the main window implements it later; tests
// record the scripts). Scripts are Windows-1251 game text.

#include <string>

namespace qv {

class IScriptRunner {
public:
    virtual ~IScriptRunner() = default;
    virtual void RunScript(const std::string& script) = 0;
};

}  // namespace qv
