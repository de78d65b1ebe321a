#pragma once
// The plug-ins: the list kept in the `plugins` section of the users document, the copies of the
// plug-in files in the program's `plugins` folder, the configuration page and the XML data files
// that page scripts keep there. Names that come from pages must be plain file names inside the
// folder; data files are written atomically. Texts and paths are UTF-8.

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CPluginList {
public:
    struct Entry {
        int fid = 0;
        std::string file;     // full path of the copy in the plugins folder
        std::string name;     // the plug-in's name
        int state = 1;        // 1 = enabled
        std::string caption;  // the list line's caption (Name after loading, the function after adding)
    };

    // programFolder with a trailing '/'.
    explicit CPluginList(std::string programFolder);

    std::string Folder() const { return folder_; }
    const std::vector<Entry>& Entries() const { return entries_; }

    // The section's `item` children, in order (replaces the list).
    void Load(pugi::xml_node section);
    // The section's children replaced by one `item` per entry (fid, file, Name, state).
    void Save(pugi::xml_node section) const;

    // Copies the file into the folder (an existing file of that name is kept) and appends an
    // entry with fid = its place. The entry points at the folder's copy even when copying failed.
    const Entry& Add(const std::string& sourceFile, const std::string& name, const std::string& function);
    // Copies again and changes file and name; the caption becomes the name.
    bool Edit(int index, const std::string& sourceFile, const std::string& name);
    // Removes an entry; the others get fid 0, 1, 2, ... in order.
    bool Remove(int index);
    bool SetState(int index, bool enabled);

    // Where Add/Edit put the copy of a source file ("" when it names no file).
    std::string CopyPathOf(const std::string& sourceFile) const;

    // A name a page may use: not empty, not "." or "..", no '/', '\\' or NUL.
    static bool IsPlainFileName(std::string_view name);
    // A data file a page may read or write: a plain name ending in ".xml" (any case) with
    // something before it. Never a page or a script (the configuration page, the plug-ins):
    // the client opens those, and a page must not be able to write what the client opens.
    static bool IsDataFileName(std::string_view name);
    // The browse rule: the text between "function " and a later "(targetName)" on the first
    // line that has both ("" when none or unreadable).
    static std::string FunctionOfScript(const std::string& path);

    // The configuration page (plugins/config.htm), its bytes as they are; "" when missing.
    std::string ConfigText() const;
    // A data file of the folder as XML text (UTF-8, document element only). False when the
    // name is not a data file name, the file is missing or does not parse.
    bool LoadXml(std::string_view name, std::string& xml) const;
    // Parses the XML text (UTF-8) and saves it under the name, atomically. False, and nothing
    // written, when the name is not a data file name or the text does not parse.
    bool SaveXml(std::string_view name, const std::string& xml) const;

private:
    bool CopyIn(const std::string& sourceFile, std::string& target) const;
    void Renumber();

    std::string programFolder_;
    std::string folder_;
    std::vector<Entry> entries_;
};

}  // namespace qv
