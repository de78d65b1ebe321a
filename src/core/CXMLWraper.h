#pragma once
// Document holder of one XML data file: the document (pugixml, UTF-8 in
// memory), the file name it was loaded from and its root (document) element. On disk the
// files are windows-1251 with the declaration <?xml version="1.0" encoding="windows-1251"?>.
//
// Data safety: saves are atomic (temporary file in the same folder,
// fsync, rename) and create files with mode 0600; a file that does not parse is moved aside
// with a time stamp, reported, and the holder starts from an empty <base/> document.

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace qv {

// The exact content of a newly created data file.
inline constexpr const char* kEmptyDataFile =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<base/>";

class CXMLWraper {
public:
    CXMLWraper() = default;
    CXMLWraper(const CXMLWraper&) = delete;
    CXMLWraper& operator=(const CXMLWraper&) = delete;

    pugi::xml_document doc;
    std::string fileName;   // full path the document was loaded from ("" = never loaded)
    pugi::xml_node root;    // the document element (`base`), empty when there is none

    // Opens a data file, with the safety rules:
    //  - missing file: created with kEmptyDataFile (or, when shippedDefault names an existing
    //    file, a copy of it), mode 0600, atomically; then loaded;
    //  - read-only file: made writable (owner write bit) first;
    //  - a file that does not parse (or cannot be read): moved aside to
    //    "<name>.broken-YYYYMMDD-HHMMSS", reported with the error box (MessageBoxes.h), and an
    //    empty <base/> document is used (the file is created anew, empty).
    //    If it cannot be moved aside, the holder refuses to save (SaveBlocked()).
    // Returns true when the file's own content was loaded or a new file was created.
    bool Open(const std::string& fullPath, const std::string& shippedDefault = {});
    // Saves the document: an empty name means the remembered name.
    // Atomic, mode 0600. Returns false (and leaves the old file intact) on any failure or when
    // saving is blocked. errorText receives a short reason when given.
    bool Save(const std::string& fullPath = {}, std::string* errorText = nullptr);

    // Loads a document from bytes: UTF-8 when a BOM or the declaration says so, or when there is
    // no declared encoding and the bytes are well-formed UTF-8; otherwise windows-1251. Returns false and leaves an empty document when it does not parse.
    bool LoadFromBytes(std::string_view bytes, std::string* errorText = nullptr);
    // Renders the document as the bytes Save writes (windows-1251, declaration first).
    // Characters with no windows-1251 form are written as numeric character references.
    std::string RenderBytes() const;
    // Replaces the document by an empty <base/> (not saved).
    void Reset();

    bool SaveBlocked() const { return saveBlocked_; }
    // The name the broken file was moved to by the last Open ("" when none).
    const std::string& MovedAsideTo() const { return movedAsideTo_; }

private:
    bool saveBlocked_ = false;
    std::string movedAsideTo_;
};

// Writes bytes to path atomically: a temporary file in the same folder (mode 0600), fsync,
// rename over path, fsync of the folder. Returns false (path untouched) on failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* errorText = nullptr);
// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace qv
