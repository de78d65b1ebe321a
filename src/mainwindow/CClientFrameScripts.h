#pragma once
// The program's own additions to frames, registered while the main window lives: the help
// page's generated parts (the page library's help.htm only), and the enabled plug-ins (frames
// of the game's hosts only). The plug-in list is read from the data module on every frame, so
// a change made in the plug-ins window applies to the next page.

#include <string>

namespace qv {

class TQV;

class CClientFrameScripts {
public:
    CClientFrameScripts(TQV& data, std::string programFolder);
    ~CClientFrameScripts();
    CClientFrameScripts(const CClientFrameScripts&) = delete;
    CClientFrameScripts& operator=(const CClientFrameScripts&) = delete;

    // The plug-in script a frame of that origin gets (UTF-8, "" for none).
    std::string PluginScriptFor(const std::string& origin) const;

private:
    TQV& data_;
    std::string folder_;
    int helpHandle_ = 0;
    int pluginHandle_ = 0;
};

}  // namespace qv
