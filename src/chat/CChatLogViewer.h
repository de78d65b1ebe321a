#pragma once
// The chat log viewer's model: the tree year -> month -> day built from the log file names,
// and the script that fills the viewer page ("chat.htm") with one day's lines.

#include <map>
#include <string>

namespace qv {

class CChatLogViewer {
public:
    // day -> file name
    using Days = std::map<std::string, std::string>;
    using Months = std::map<std::string, Days>;
    using Years = std::map<std::string, Months>;

    explicit CChatLogViewer(std::string folder);

    // Adds every "*.log" file of the folder (a missing folder gives an empty tree).
    void LoadFolder();
    // Adds one file; only the part after the last "/" or "\" is used. Names shorter than
    // eight characters are ignored.
    void AddFile(const std::string& fileName);
    const Years& Tree() const { return tree_; }

    // The script run when a day's page has loaded: the header "DD/MM/YYYY", the lines pushed
    // into the page's chatlog array (escaped for the quoted string), then GenerateNavigation(0).
    // Reads the file from the folder; a file that cannot be read gives no lines.
    std::string DayScript(const std::string& fileName) const;

private:
    std::string folder_;
    Years tree_;
};

}  // namespace qv
