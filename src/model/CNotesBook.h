#pragma once
// The notebook: sections of notes kept in the section MyNotes of inf/users.xml (UTF-8 in
// memory). A section is a `section` element (attribute title); a note is a `note` element
// (attributes title and tm, seconds since 1970 UTC; the body is the node text). The first
// section can be neither renamed nor deleted.

#include <pugixml.hpp>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace qv {

class CNotesBook {
public:
    struct Note {
        std::string title;
        int64_t tm = 0;
        std::string body;
    };

    // Works on root (the MyNotes element); creates the first section "1" when it has none.
    explicit CNotesBook(pugi::xml_node root);

    int SectionCount() const;
    std::string SectionTitle(int section) const;
    // Appends a section; returns its index.
    int AddSection(const std::string& title);
    // False (nothing changes) for the first section or an index out of range.
    bool RenameSection(int section, const std::string& title);
    bool DeleteSection(int section);
    static bool CanChangeSection(int section) { return section >= 1; }

    int NoteCount(int section) const;
    std::vector<std::string> NoteTitles(int section) const;
    // An empty note when out of range.
    Note GetNote(int section, int note) const;
    // Appends a note stamped now; returns its index, -1 without the section.
    int AddNote(int section, const std::string& title, const std::string& body, int64_t now);
    // Writes title, body and the time now into a note; false when out of range.
    bool SaveNote(int section, int note, const std::string& title, const std::string& body, int64_t now);
    bool DeleteNote(int section, int note);

    // The time as local time "dd.mm.yyyy hh:nn:ss".
    static std::string TimeText(int64_t tm);
    // The body as the memo shows it: line breaks as "\n" (stored CR LF or bare LF alike).
    static std::string BodyForDisplay(const std::string& stored);
    static int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

private:
    pugi::xml_node SectionNode(int section) const;
    pugi::xml_node NoteNode(int section, int note) const;

    pugi::xml_node root_;
};

}  // namespace qv
