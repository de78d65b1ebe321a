#pragma once
// Document holder of one XML data file: the document (pugixml, UTF-8 in
// memory), the file name it was loaded from and its root (document) element. On disk the
// files are windows-1251 with the declaration <?xml version="1.0" encoding="windows-1251"?>.
//
// Data safety: saves are atomic (temporary file in the same folder,
// fsync, rename) and create files with mode 0600; a file that does not parse is moved aside
// with a time stamp, reported, and the holder starts from an empty <base/> document.

#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace qv {

// The exact content of a newly created data file.
inline constexpr const char* kEmptyDataFile =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<base/>";
// Element nesting a data file may have: real files are a few levels deep (folders of links a
// few more); anything deeper is taken for a broken file.
inline constexpr size_t kMaxDataFileDepth = 256;
// Temporary files of a save are named "<file>" + kTempMarker + six characters.
inline constexpr const char* kTempMarker = ".tmp-";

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
    //    If it cannot be moved aside, the holder refuses to save (SaveBlocked()). A file with
    //    more than one document element, or nested deeper than kMaxDataFileDepth, is broken.
    //  - a file that declares UTF-8 (or starts with a UTF-8 BOM) but is not valid UTF-8 is read
    //    as windows-1251; the original is kept beside it as "<name>.original-YYYYMMDD-HHMMSS"
    //    (KeptOriginalAs()) and reported with the warning box;
    //  - anything but a regular file under the name (a FIFO, a device, a folder, a link to
    //    nothing): reported, never read nor replaced (SaveBlocked()), empty document;
    //  - temporary files left by an interrupted save are removed first.
    // Returns true when the file's own content was loaded or a new file was created.
    bool Open(const std::string& fullPath, const std::string& shippedDefault = {});
    // Saves the document: an empty name means the remembered name.
    // Atomic, mode 0600. Returns false (and leaves the old file intact) on any failure or when
    // saving is blocked. errorText receives a short reason when given.
    bool Save(const std::string& fullPath = {}, std::string* errorText = nullptr);

    // Loads a document from bytes: UTF-8 when a BOM or the declaration says so and the bytes are
    // well-formed UTF-8, or when there is no declared encoding and they are; otherwise
    // windows-1251 (ReadAsWritten() then tells whether that contradicts the declaration).
    // Returns false and leaves an empty document when it does not parse, has more than one
    // document element or is nested deeper than kMaxDataFileDepth.
    bool LoadFromBytes(std::string_view bytes, std::string* errorText = nullptr);
    // Renders the document as the bytes Save writes (windows-1251, declaration first).
    // Characters with no windows-1251 form are written as numeric character references.
    // Indented with tabs, unless deeper than kMaxDataFileDepth (then without line breaks).
    std::string RenderBytes() const;
    // Replaces the document by an empty <base/> (not saved).
    void Reset();

    bool SaveBlocked() const { return saveBlocked_; }
    // The name the broken file was moved to by the last Open ("" when none).
    const std::string& MovedAsideTo() const { return movedAsideTo_; }
    // Where the last Open kept a file it could not read as written ("" when none).
    const std::string& KeptOriginalAs() const { return keptOriginalAs_; }
    // False after LoadFromBytes read bytes that claim UTF-8 as windows-1251.
    bool ReadAsWritten() const { return readAsWritten_; }

private:
    bool saveBlocked_ = false;
    bool readAsWritten_ = true;
    std::string movedAsideTo_;
    std::string keptOriginalAs_;
};

// Writes bytes to path atomically: a temporary file in the same folder (mode 0600), fsync,
// rename over path, fsync of the folder. When path is a symbolic link, its target is replaced
// so (the link stays); a link to nothing or to anything but a regular file, or a path that is
// not a regular file, is refused. Returns false (path untouched) on failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* errorText = nullptr);
// Reads a whole regular file; false when it cannot be opened or read, or is not a regular
// file (a FIFO is never waited for).
bool ReadWholeFile(const std::string& path, std::string& out);
// Removes the temporary files an interrupted save of path left in its folder; answers how many.
size_t RemoveLeftoverTemporaries(const std::string& path);

}  // namespace qv
