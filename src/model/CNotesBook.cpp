/*
 * Edits a notebook kept as section and note elements directly in a pugixml tree, addressing both
 * by position. Every lookup walks the siblings from the start through Nth, so no node is held
 * between calls, and indexes shift after a delete. TimeText and BodyForDisplay only format stored
 * values for display.
 */
#include "model/CNotesBook.h"

#include <cstdio>

namespace qv {

namespace {

// A negative index or one past the end gives a null node, which callers treat as out of range.
pugi::xml_node Nth(pugi::xml_node parent, const char* name, int index) {
    if (index < 0) return {};
    int i = 0;
    for (pugi::xml_node n = parent.child(name); n; n = n.next_sibling(name))
        if (i++ == index) return n;
    return {};
}

int Count(pugi::xml_node parent, const char* name) {
    int i = 0;
    for (pugi::xml_node n = parent.child(name); n; n = n.next_sibling(name)) ++i;
    return i;
}

void SetBody(pugi::xml_node note, const std::string& body) {
    while (pugi::xml_node child = note.first_child()) note.remove_child(child);
    if (!body.empty()) note.append_child(pugi::node_pcdata).set_value(body.c_str());
}

}  // namespace

CNotesBook::CNotesBook(pugi::xml_node root) : root_(root) {
    // Any child at all, section or not, stops the default section from being added.
    if (root_ && !root_.first_child()) AddSection("1");
}

int CNotesBook::SectionCount() const { return Count(root_, "section"); }

std::string CNotesBook::SectionTitle(int section) const {
    return SectionNode(section).attribute("title").value();
}

int CNotesBook::AddSection(const std::string& title) {
    if (!root_) return -1;
    root_.append_child("section").append_attribute("title").set_value(title.c_str());
    return SectionCount() - 1;
}

bool CNotesBook::RenameSection(int section, const std::string& title) {
    pugi::xml_node s = SectionNode(section);
    // CanChangeSection refuses index 0, and the null check covers indexes past the end.
    if (!CanChangeSection(section) || !s) return false;
    pugi::xml_attribute a = s.attribute("title");
    if (!a) a = s.append_attribute("title");
    a.set_value(title.c_str());
    return true;
}

bool CNotesBook::DeleteSection(int section) {
    pugi::xml_node s = SectionNode(section);
    if (!CanChangeSection(section) || !s) return false;
    return root_.remove_child(s);
}

// A missing section gives 0, because counting under a null node finds nothing.
int CNotesBook::NoteCount(int section) const { return Count(SectionNode(section), "note"); }

std::vector<std::string> CNotesBook::NoteTitles(int section) const {
    std::vector<std::string> titles;
    for (pugi::xml_node n = SectionNode(section).child("note"); n; n = n.next_sibling("note"))
        titles.emplace_back(n.attribute("title").value());
    return titles;
}

CNotesBook::Note CNotesBook::GetNote(int section, int note) const {
    Note out;
    pugi::xml_node n = NoteNode(section, note);
    if (!n) return out;
    out.title = n.attribute("title").value();
    // A missing or unreadable tm reads as 0.
    out.tm = n.attribute("tm").as_llong(0);
    out.body = n.text().get();
    return out;
}

int CNotesBook::AddNote(int section, const std::string& title, const std::string& body, int64_t now) {
    pugi::xml_node s = SectionNode(section);
    if (!s) return -1;
    pugi::xml_node n = s.append_child("note");
    n.append_attribute("title").set_value(title.c_str());
    n.append_attribute("tm").set_value(static_cast<long long>(now));
    SetBody(n, body);
    return NoteCount(section) - 1;
}

bool CNotesBook::SaveNote(int section, int note, const std::string& title, const std::string& body, int64_t now) {
    pugi::xml_node n = NoteNode(section, note);
    if (!n) return false;
    (n.attribute("title") ? n.attribute("title") : n.append_attribute("title")).set_value(title.c_str());
    (n.attribute("tm") ? n.attribute("tm") : n.append_attribute("tm")).set_value(static_cast<long long>(now));
    SetBody(n, body);
    return true;
}

bool CNotesBook::DeleteNote(int section, int note) {
    pugi::xml_node n = NoteNode(section, note);
    // The note is removed from its own parent, the section it was found in.
    return n && n.parent().remove_child(n);
}

std::string CNotesBook::TimeText(int64_t tm) {
    const std::time_t t = static_cast<std::time_t>(tm);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    char buf[64];
    // For tm 0 in a UTC zone the text is "01.01.1970 00:00:00"; %4d pads a short year with spaces.
    std::snprintf(buf, sizeof buf, "%02d.%02d.%4d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

std::string CNotesBook::BodyForDisplay(const std::string& stored) {
    std::string out;
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '\r') {
            out += '\n';
            // A CR followed by an LF counts as one break: "a\r\nb\rc" becomes "a\nb\nc", and a
            // lone LF is copied as it is.
            if (i + 1 < stored.size() && stored[i + 1] == '\n') ++i;
        } else {
            out += stored[i];
        }
    }
    return out;
}

pugi::xml_node CNotesBook::SectionNode(int section) const { return Nth(root_, "section", section); }

pugi::xml_node CNotesBook::NoteNode(int section, int note) const {
    return Nth(SectionNode(section), "note", note);
}

}  // namespace qv
