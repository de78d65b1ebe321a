#pragma once
// A page the core runs scripts in (the character-info page, the log analyzer page). The
// windowed program implements it over a browser; tests record the scripts. Scripts are
// Windows-1251 game text.

#include <string>

namespace qv {

class IScriptPage {
public:
    virtual ~IScriptPage() = default;
    // False when the page's browser is busy loading or gone.
    virtual bool Available() const = 0;
    virtual void RunScript(const std::string& script) = 0;
};

}  // namespace qv
