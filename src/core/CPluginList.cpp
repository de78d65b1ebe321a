/*
 * Keeps the plug-in list as entries_, filled from the plugins section by Load and written back by
 * Save. Add and Edit copy the source file into folder_ through CopyIn. An entry's fid is its
 * position, and Renumber restores this after Remove. The page-facing reads and writes (ConfigText,
 * LoadXml, SaveXml) reach only regular files directly in folder_ whose names pass IsPlainFileName
 * or IsDataFileName.
 */
#include "core/CPluginList.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/AppFolders.h"
#include "core/CXMLWraper.h"

namespace qv {

namespace fs = std::filesystem;

CPluginList::CPluginList(std::string programFolder) : programFolder_(std::move(programFolder)) {
    // "/opt/qv" becomes "/opt/qv/", so folder_ becomes "/opt/qv/plugins/".
    if (!programFolder_.empty() && programFolder_.back() != '/') programFolder_ += '/';
    folder_ = programFolder_ + "plugins/";
}

void CPluginList::Load(pugi::xml_node section) {
    entries_.clear();
    for (pugi::xml_node item : section.children("item")) {
        Entry e;
        // An item without fid takes its position; for example, the third such item gets 2.
        e.fid = item.attribute("fid").as_int(static_cast<int>(entries_.size()));
        e.file = item.attribute("file").value();
        e.name = item.attribute("Name").value();
        // Any nonzero state reads as enabled (1).
        e.state = item.attribute("state").as_int(0) != 0 ? 1 : 0;
        e.caption = e.name;
        entries_.push_back(std::move(e));
    }
}

void CPluginList::Save(pugi::xml_node section) const {
    while (pugi::xml_node c = section.first_child()) section.remove_child(c);
    for (const Entry& e : entries_) {
        pugi::xml_node item = section.append_child("item");
        item.append_attribute("fid").set_value(e.fid);
        item.append_attribute("file").set_value(e.file.c_str());
        item.append_attribute("Name").set_value(e.name.c_str());
        item.append_attribute("state").set_value(e.state);
    }
}

// Only the last path component is kept: "/a/b/x.js" gives folder_ + "x.js". A path ending in '/'
// has an empty file name and gives "".
std::string CPluginList::CopyPathOf(const std::string& sourceFile) const {
    const std::string name = fs::path(sourceFile).filename().string();
    return IsPlainFileName(name) ? folder_ + name : std::string();
}

bool CPluginList::CopyIn(const std::string& sourceFile, std::string& target) const {
    target = CopyPathOf(sourceFile);
    if (target.empty()) return false;
    fs::path source(sourceFile);
    // A relative source is resolved against the program folder, not the current directory.
    if (source.is_relative()) source = fs::path(programFolder_) / source;
    MakePrivateFolder(folder_);
    std::error_code ec;
    // An existing copy of that name is kept.
    return fs::copy_file(source, target, fs::copy_options::skip_existing, ec) && !ec;
}

const CPluginList::Entry& CPluginList::Add(const std::string& sourceFile, const std::string& name,
                                           const std::string& function) {
    Entry e;
    // fid equals the new index; this holds only while Remove renumbers the list.
    e.fid = static_cast<int>(entries_.size());
    // The result is not checked, so e.file is set from CopyPathOf whether or not the copy
    // happened.
    CopyIn(sourceFile, e.file);
    e.name = name;
    e.state = 1;
    e.caption = function;
    entries_.push_back(std::move(e));
    return entries_.back();
}

bool CPluginList::Edit(int index, const std::string& sourceFile, const std::string& name) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return false;
    Entry& e = entries_[static_cast<size_t>(index)];
    CopyIn(sourceFile, e.file);
    e.name = name;
    e.caption = name;
    return true;
}

bool CPluginList::Remove(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return false;
    entries_.erase(entries_.begin() + index);
    Renumber();
    return true;
}

void CPluginList::Renumber() {
    for (size_t i = 0; i < entries_.size(); ++i) entries_[i].fid = static_cast<int>(i);
}

bool CPluginList::SetState(int index, bool enabled) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return false;
    entries_[static_cast<size_t>(index)].state = enabled ? 1 : 0;
    return true;
}

bool CPluginList::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length of 3 keeps the NUL inside the set; a plain literal would end at it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

namespace {
bool ReadRegularFile(const std::string& path, std::string& bytes) {
    struct stat st;
    // stat follows symbolic links, and only a regular file at the end passes, so directories and
    // devices are refused before opening.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream os;
    os << f.rdbuf();
    bytes = os.str();
    return true;
}
}  // namespace

std::string CPluginList::FunctionOfScript(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::string line;
    while (std::getline(f, line)) {
        const size_t start = line.find("function ");
        if (start == std::string::npos) continue;
        // 9 is the length of "function ". For example, "function run(targetName) {" gives "run".
        const size_t from = start + 9;
        const size_t end = line.find("(targetName)", from);
        if (end == std::string::npos) continue;
        return line.substr(from, end - from);
    }
    return {};
}

std::string CPluginList::ConfigText() const {
    std::string bytes;
    return ReadRegularFile(folder_ + "config.htm", bytes) ? bytes : std::string();
}

bool CPluginList::IsDataFileName(std::string_view name) {
    constexpr std::string_view kExt = ".xml";
    // The name must be longer than ".xml": ".xml" alone is refused, while "a.XML" passes.
    if (!IsPlainFileName(name) || name.size() <= kExt.size()) return false;
    const std::string_view ext = name.substr(name.size() - kExt.size());
    for (size_t i = 0; i < kExt.size(); ++i)
        if (static_cast<char>(std::tolower(static_cast<unsigned char>(ext[i]))) != kExt[i]) return false;
    return true;
}

bool CPluginList::LoadXml(std::string_view name, std::string& xml) const {
    if (!IsDataFileName(name)) return false;
    std::string bytes;
    if (!ReadRegularFile(folder_ + std::string(name), bytes)) return false;
    CXMLWraper doc;
    if (!doc.LoadFromBytes(bytes) || !doc.doc.document_element()) return false;
    std::ostringstream os;
    // Only the document element is printed, raw, so the declaration and any nodes outside the
    // element are not returned.
    doc.doc.document_element().print(os, "", pugi::format_raw, pugi::encoding_utf8);
    xml = os.str();
    return true;
}

bool CPluginList::SaveXml(std::string_view name, const std::string& xml) const {
    if (!IsDataFileName(name)) return false;
    CXMLWraper doc;
    // The text is parsed before the folder is created, so text that fails to parse creates and
    // writes nothing.
    if (!doc.LoadFromBytes(xml) || !doc.doc.document_element()) return false;
    MakePrivateFolder(folder_);
    return doc.Save(folder_ + std::string(name));
}

}  // namespace qv
