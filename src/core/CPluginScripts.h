#pragma once
// What the game's pages run of the enabled plug-ins: the script handed to one frame, built from
// the list (state 1, the file a copy inside the plugins folder) and wrapped so that a plug-in's
// failure is reported under its own name and does not stop the next one; and which frames get
// it (pages of the game's hosts only, by the origin the browser engine knows).

#include <string>
#include <vector>

#include "core/CPluginList.h"

namespace qv {

class CPluginScripts {
public:
    // Marks plug-in code in the engine's console reports (the scripts' source address, and the
    // start of the messages of plug-ins that fail while loading).
    static const char* SourcePrefix();

    // True for http/https addresses or origins on one of the game's hosts.
    static bool IsGameOrigin(const std::string& origin);
    // The plug-in file an entry may run: a regular file directly inside folder (its real
    // location, links resolved), at most 1 MiB; "" otherwise.
    static std::string RunnableFile(const CPluginList::Entry& entry, const std::string& folder);
    // The script for one frame (UTF-8): every enabled, runnable plug-in in list order, each
    // evaluated in the frame's global scope so that its functions become the page's own.
    // "" when nothing is to run.
    static std::string FrameScript(const std::vector<CPluginList::Entry>& entries, const std::string& folder);
    // A console report that came from plug-in code.
    static bool IsPluginMessage(const std::string& message, const std::string& sourceId);
    // The text as a JavaScript string literal in double quotes.
    static std::string JsLiteral(const std::string& utf8);
};

}  // namespace qv
