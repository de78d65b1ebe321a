/*
 * Builds the viewer's year, month and day tree from the log file names, and produces the script
 * that loads one day's lines into the viewer page.
 */
#include "chat/CChatLogViewer.h"

#include <dirent.h>

#include <fstream>

#include "core/Log.h"
#include "model/ScriptText.h"

namespace qv {

CChatLogViewer::CChatLogViewer(std::string folder) : folder_(std::move(folder)) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

void CChatLogViewer::LoadFolder() {
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0) AddFile(name);
    }
    ::closedir(dir);
}

// Only the base name is used, so a full path and a bare name land on the same leaf.
void CChatLogViewer::AddFile(const std::string& fileName) {
    std::size_t slash = fileName.find_last_of("/\\");
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    if (name.size() < 8) return;
    // The first eight characters are split as YYYY, MM and DD. Adding the same name again only
    // overwrites its leaf.
    tree_[name.substr(0, 4)][name.substr(4, 2)][name.substr(6, 2)] = name;
}

std::string CChatLogViewer::DayScript(const std::string& fileName) const {
    std::size_t slash = fileName.find_last_of("/\\");
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // The header is written as DD/MM/YYYY, taken from the name's digits; a name shorter than eight
    // characters leaves it empty.
    std::string script = "document.getElementById('dat').innerHTML='";
    if (name.size() >= 8)
        script += name.substr(6, 2) + "/" + name.substr(4, 2) + "/" + name.substr(0, 4);
    script += "';chatlog=new Array();";
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    // A file that cannot be read is only logged as a warning: the script still sets the header and
    // calls GenerateNavigation on an empty array.
    if (!in) LogWarning(LogCategory::Chat, "chat log not readable: " + folder_ + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A quote or backslash in a chat line must not end the string early.
        script += "chatlog.push('" + JsEscape(line) + "');";
    }
    script += "GenerateNavigation(0);";
    return script;
}

}  // namespace qv
