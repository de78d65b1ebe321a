#include "core/CXMLWraper.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <vector>

#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "core/Utf8.h"

namespace qv {
namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i, or U+FFFF
// (and advances one byte) when malformed.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int n;
    char32_t cp;
    if (c < 0x80) { ++i; return c; }
    if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 2; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; }
    else { ++i; return 0xFFFF; }
    if (i + static_cast<size_t>(n) >= s.size()) { ++i; return 0xFFFF; }
    for (int k = 1; k <= n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) { ++i; return 0xFFFF; }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += n + 1;
    return cp;
}

// UTF-8 XML text to windows-1251; characters with no windows-1251 form become character
// references so that nothing is lost.
std::string XmlToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp == 0xFFFF) { out.push_back('?'); continue; }
        const char b = Cp1251::FromUnicode(cp);
        if (b == '?' && cp != U'?') out += "&#" + std::to_string(static_cast<uint32_t>(cp)) + ";";
        else out.push_back(b);
    }
    return out;
}

// The declared encoding of an XML text (lower case), "" when none.
std::string DeclaredEncoding(std::string_view bytes) {
    if (bytes.substr(0, 5) != "<?xml") return {};
    const auto end = bytes.find("?>");
    std::string decl(bytes.substr(0, end == std::string_view::npos ? std::min<size_t>(bytes.size(), 200) : end));
    const auto p = decl.find("encoding");
    if (p == std::string::npos) return {};
    auto q = decl.find_first_of("\"'", p);
    if (q == std::string::npos) return {};
    const char quote = decl[q];
    const auto r = decl.find(quote, q + 1);
    if (r == std::string::npos) return {};
    return Cp1251::Lower(decl.substr(q + 1, r - q - 1));
}

std::string TimeStamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// The deepest element nesting below the document (1 for a lone root), walked without recursion.
size_t Depth(const pugi::xml_node& top) {
    size_t deepest = 0;
    size_t depth = 0;
    pugi::xml_node n = top.first_child();
    while (n) {
        if (n.type() == pugi::node_element) {
            ++depth;
            deepest = std::max(deepest, depth);
            if (n.first_child()) {
                n = n.first_child();
                continue;
            }
            --depth;
        }
        // Up until a node with a next sibling is found.
        while (n && !n.next_sibling()) {
            n = n.parent();
            if (!n || n == top) return deepest;
            if (n.type() == pugi::node_element) --depth;
        }
        if (n) n = n.next_sibling();
    }
    return deepest;
}

// True when every character of text has a windows-1251 form.
bool Fits1251(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp == 0xFFFF || (Cp1251::FromUnicode(cp) == '?' && cp != U'?')) return false;
    }
    return true;
}

// Names, comments, processing instructions and CDATA are written as they are: a character
// there without a windows-1251 form could not be saved (a reference is allowed only in text
// and attribute values).
struct MarkupCheck : pugi::xml_tree_walker {
    bool ok = true;
    bool for_each(pugi::xml_node& n) override {
        if (!Fits1251(n.name())) ok = false;
        const auto t = n.type();
        if ((t == pugi::node_comment || t == pugi::node_pi || t == pugi::node_cdata || t == pugi::node_doctype) &&
            !Fits1251(n.value()))
            ok = false;
        for (const pugi::xml_attribute& a : n.attributes())
            if (!Fits1251(a.name())) ok = false;
        return ok;
    }
};

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    // Non-blocking open: a FIFO in place of a file must not stop the program; only regular
    // files are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    char buf[65536];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool WriteFileAtomically(const std::string& linkOrPath, std::string_view bytes, std::string* errorText) {
    // A symbolic link stays a link: the new content replaces its target, atomically there.
    std::string path = linkOrPath;
    struct stat lst;
    if (::lstat(linkOrPath.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char* resolved = ::realpath(linkOrPath.c_str(), nullptr);
        if (!resolved) {
            if (errorText) *errorText = ErrnoText("the symbolic link's target cannot be found");
            return false;
        }
        path = resolved;
        std::free(resolved);
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            if (errorText) *errorText = "the symbolic link does not point to a regular file";
            return false;
        }
    } else if (::lstat(linkOrPath.c_str(), &lst) == 0 && !S_ISREG(lst.st_mode)) {
        if (errorText) *errorText = "not a regular file";
        return false;
    }
    const std::string folder = FolderOf(path);
    std::string tmpl = path + kTempMarker + "XXXXXX";
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);  // created with mode 0600
    if (fd < 0) {
        if (errorText) *errorText = ErrnoText("cannot create a temporary file");
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    std::string err;
    if (!ok) err = ErrnoText("cannot write");
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = ErrnoText("cannot close");
    }
    if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) {
        ok = false;
        err = ErrnoText("cannot rename");
    }
    if (!ok) {
        ::unlink(tmpl.c_str());
        if (errorText) *errorText = err;
        return false;
    }
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

size_t RemoveLeftoverTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    const size_t slash = path.rfind('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTempMarker;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // Exactly the names mkostemp makes: the prefix and six characters.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    ::closedir(dir);
    size_t removed = 0;
    for (const auto& name : names) {
        const std::string full = folder + "/" + name;
        struct stat st;
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0) ++removed;
    }
    return removed;
}

void CXMLWraper::Reset() {
    doc.reset();
    root = doc.append_child("base");
}

bool CXMLWraper::LoadFromBytes(std::string_view bytes, std::string* errorText) {
    std::string utf8;
    readAsWritten_ = true;
    const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom) bytes.remove_prefix(3);
    // A BOM or the declared encoding says UTF-8; without either, UTF-8 (the XML default) when
    // the bytes are well-formed UTF-8, else windows-1251. Bytes that claim UTF-8 but are not
    // are windows-1251 text under a wrong label: read so, and the caller keeps the original.
    const std::string enc = bom ? std::string("utf-8") : DeclaredEncoding(bytes);
    const bool claimsUtf8 = enc == "utf-8" || enc == "utf8";
    const bool valid = IsValidUtf8(bytes);
    if (claimsUtf8 && !valid) readAsWritten_ = false;
    const bool isUtf8 = valid && (claimsUtf8 || enc.empty());
    utf8 = isUtf8 ? std::string(bytes) : Cp1251::ToUtf8(bytes);
    doc.reset();
    const unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
    pugi::xml_parse_result r = doc.load_buffer(utf8.data(), utf8.size(), options, pugi::encoding_utf8);
    std::string why;
    if (!r) {
        std::ostringstream os;
        os << r.description() << " at offset " << r.offset;
        why = os.str();
    } else if (!doc.document_element()) {
        why = "no document element";
    } else if (std::count_if(doc.begin(), doc.end(),
                             [](const pugi::xml_node& n) { return n.type() == pugi::node_element; }) > 1) {
        why = "more than one document element";
    } else if (Depth(doc) > kMaxDataFileDepth) {
        why = "elements nested deeper than " + std::to_string(kMaxDataFileDepth) + " levels";
    } else {
        MarkupCheck check;
        doc.traverse(check);
        if (!check.ok) why = "markup with characters that windows-1251 cannot hold";
    }
    if (!why.empty()) {
        if (errorText) *errorText = why;
        doc.reset();
        root = pugi::xml_node();
        readAsWritten_ = true;
        return false;
    }
    root = doc.document_element();
    return true;
}

std::string CXMLWraper::RenderBytes() const {
    StringWriter w;
    // Indentation costs the depth on every line: a document deeper than any loaded one is
    // written without it, so that writing stays linear in its size.
    const unsigned layout = Depth(doc) > kMaxDataFileDepth ? pugi::format_raw : pugi::format_indent;
    doc.save(w, "\t", layout | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n") + XmlToCp1251(w.out);
}

bool CXMLWraper::Open(const std::string& fullPath, const std::string& shippedDefault) {
    movedAsideTo_.clear();
    keptOriginalAs_.clear();
    saveBlocked_ = false;
    fileName = fullPath;

    auto createNew = [&]() -> bool {
        std::string content = kEmptyDataFile;
        if (!shippedDefault.empty()) {
            std::string shipped;
            CXMLWraper probe;
            if (ReadWholeFile(shippedDefault, shipped) && probe.LoadFromBytes(shipped))
                content = shipped;
        }
        std::string err;
        const bool written = WriteFileAtomically(fullPath, content, &err);
        if (!LoadFromBytes(content)) Reset();
        return written;
    };

    // What an interrupted save left behind is of no use to anyone (a link's saves go beside its
    // target).
    RemoveLeftoverTemporaries(fullPath);
    if (char* target = ::realpath(fullPath.c_str(), nullptr)) {
        if (fullPath != target) RemoveLeftoverTemporaries(target);
        std::free(target);
    }

    struct stat lst;
    const bool present = ::lstat(fullPath.c_str(), &lst) == 0;
    struct stat st;
    if (::stat(fullPath.c_str(), &st) != 0) {
        if (!present) return createNew();
        // A symbolic link whose target is gone: nothing is created through it.
        saveBlocked_ = true;
        ShowError("Файл данных " + fullPath + " - символическая ссылка, цель которой не найдена; программа "
                  "начинает с пустого файла, изменения этого файла не будут сохранены.");
        Reset();
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        // A FIFO, device or folder under the file's name: never opened for reading (it could
        // block for ever) nor replaced.
        saveBlocked_ = true;
        ShowError("Файл данных " + fullPath + " не является обычным файлом; программа начинает с пустого "
                  "файла, изменения этого файла не будут сохранены.");
        Reset();
        return false;
    }

    // A read-only file is made writable before it is loaded.
    if ((st.st_mode & S_IWUSR) == 0) (void)::chmod(fullPath.c_str(), (st.st_mode & 07777) | S_IWUSR);

    std::string bytes;
    std::string why;
    if (!ReadWholeFile(fullPath, bytes)) {
        why = ErrnoText("cannot read");
    } else if (LoadFromBytes(bytes, &why)) {
        if (!readAsWritten_) {
            // Read, but not as its declaration says: the original stays beside it untouched.
            std::string kept = fullPath + ".original-" + TimeStamp();
            for (int n = 1; Exists(kept); ++n) kept = fullPath + ".original-" + TimeStamp() + "-" + std::to_string(n);
            std::string err;
            if (WriteFileAtomically(kept, bytes, &err)) {
                keptOriginalAs_ = kept;
                ShowWarning("Файл данных " + fullPath + " объявлен как UTF-8, но записан в другой кодировке; он "
                            "прочитан как windows-1251, исходный файл сохранён как " + kept + ".");
            } else {
                saveBlocked_ = true;
                ShowError("Файл данных " + fullPath + " объявлен как UTF-8, но записан в другой кодировке, и "
                          "его копию сохранить нельзя (" + err + "); изменения этого файла не будут сохранены.");
            }
        }
        return true;
    }

    // Broken or unreadable: never overwrite it. Move it aside, report, start empty.
    std::string aside = fullPath + ".broken-" + TimeStamp();
    for (int n = 1; Exists(aside); ++n) aside = fullPath + ".broken-" + TimeStamp() + "-" + std::to_string(n);
    if (::rename(fullPath.c_str(), aside.c_str()) == 0) {
        movedAsideTo_ = aside;
        ShowError("Файл данных " + fullPath + " не читается (" + why + ").\r\nОн сохранён как " +
                  aside + ", программа начинает с пустого файла.");
        createNew();
    } else {
        saveBlocked_ = true;
        ShowError("Файл данных " + fullPath + " не читается (" + why +
                  ") и не может быть переименован; изменения этого файла не будут сохранены.");
        Reset();
    }
    return false;
}

bool CXMLWraper::Save(const std::string& fullPath, std::string* errorText) {
    const std::string name = fullPath.empty() ? fileName : fullPath;
    if (name.empty()) {
        if (errorText) *errorText = "no file name";
        return false;
    }
    if (saveBlocked_ && name == fileName) {
        if (errorText) *errorText = "saving is blocked: the file on disk could not be read";
        return false;
    }
    return WriteFileAtomically(name, RenderBytes(), errorText);
}

}  // namespace qv
