#pragma once
// The resource folder: read-only files beside the program: bitmaps, PNG pictures, HTML
// fragments and the page library (served through the `res` URL scheme).
//
// Layout below the resource folder (ResourceFolder() in AppFolders.h):
//   bitmaps/<number>.bmp     bitmaps by number (the image lists of TQV)
//   pictures/<name>          PNG pictures by name ("tabbar.png", "spinner.png")
//   html/<name>              HTML fragments by name ("main_frame.htm", "commoninf.htm",
//                            "ENC_ITEM.HTM"), UTF-8 or Windows-1251 on disk
//   pages/<page>             the page library ("chat.htm", "encitem.htm", "img/tower.jpg", ...)
//   language/QV_RUS.LNG      the language file (CLocalizer)
//   inf/common.xml ...       shipped defaults copied into a program folder that lacks them
// Names are matched exactly first, then without regard to letter case (Windows resources).

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv {

// A missing bitmap number.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The page library's address prefix.
inline constexpr const char* kPageLibraryPrefix = "res://zozi.dll/";

class CResource {
public:
    // folder: the resource folder (a trailing '/' is added when missing). An empty or missing
    // folder makes every lookup fail (IsOpen() false).
    explicit CResource(std::string folder = {});

    bool IsOpen() const { return open_; }
    const std::string& Folder() const { return folder_; }

    // The path of bitmap <number>, or nullopt when missing.
    std::optional<std::string> BitmapPath(int number) const;
    // The file bytes of bitmap <number> (BMP). Throws ResourceError when missing.
    std::string Bitmap(int number) const;
    // PNG picture bytes by name; nullopt when missing, empty or not a PNG.
    std::optional<std::string> Png(std::string_view name) const;
    // HTML fragment by name as Windows-1251 bytes (a UTF-8 file is converted); "" when missing.
    std::string Html(std::string_view name) const;
    // Path of a page-library file (page may hold a sub-folder, e.g. "img/tower.jpg"); nullopt
    // when missing or when the name could leave the folder.
    std::optional<std::string> PagePath(std::string_view page) const;
    // Path of any file below the folder by relative name (same rules); nullopt when missing.
    std::optional<std::string> FilePath(std::string_view relative) const;

private:
    std::string folder_;
    bool open_ = false;
};

// Page-library address: kPageLibraryPrefix + page, then, when argument is not empty,
// separator + argument. The separator is "?" when browserVersion >= 7, else "#".
std::string PageLibraryUrl(std::string_view page, std::string_view argument = {},
                           int browserVersion = 11);

// The process-wide accessor over ResourceFolder().
CResource& Resources();
// Points the process-wide accessor at another folder (tests, the program's start).
void SetResourceFolder(const std::string& folder);

}  // namespace qv
