#include "core/CLocalizer.h"

#include "core/CXMLWraper.h"
#include "core/Cp1251.h"
#include "core/Utf8.h"

namespace qv {
namespace {

constexpr size_t kLineMax = 1023;    // fgets with a 1024-byte buffer
constexpr size_t kKeyMax = 63;
constexpr size_t kValueMax = 1023;
constexpr size_t kJoinedMax = 2047;

// Strips every '=' and '"' from both ends.
std::string StripEnds(std::string s) {
    auto strip = [](char c) { return c == '=' || c == '"'; };
    size_t b = 0, e = s.size();
    while (b < e && strip(s[b])) ++b;
    while (e > b && strip(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Builds a new text rather than replacing in place (GCC 12 warns wrongly about replace()).
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    for (size_t hit; (hit = s.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(s, pos, hit - pos);
        out.append(to);
    }
    out.append(s, pos, std::string::npos);
    s = std::move(out);
}

}  // namespace

bool CLocalizer::LoadFile(const std::string& path) {
    entries_.clear();
    std::string content;
    if (!ReadWholeFile(path, content)) return false;
    LoadText(content);
    return true;
}

void CLocalizer::LoadText(std::string_view content) {
    entries_.clear();
    std::string bytes;
    if (content.size() >= 3 && content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    if (IsValidUtf8(content)) bytes = Cp1251::FromUtf8(content);
    else bytes = std::string(content);

    // Split the way fgets with a 1024-byte buffer does: a line ends after '\n' or after 1023
    // bytes, whichever comes first.
    std::string pending;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        size_t end = (nl == std::string::npos) ? bytes.size() : nl + 1;
        if (end - pos > kLineMax) end = pos + kLineMax;
        std::string line = bytes.substr(pos, end - pos);
        pos = end;

        // 1. Skip an empty line or one that begins with '#'.
        std::string bare = line;
        while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.pop_back();
        if (bare.empty() || bare[0] == '#') continue;
        // 2. Remove trailing CR, LF, blanks and tabs.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' ||
                                 line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        // 3. A trailing backslash continues the text on the next line.
        if (!line.empty() && line.back() == '\\') {
            line.pop_back();
            pending += line;
            if (pending.size() > kJoinedMax) pending.resize(kJoinedMax);
            continue;
        }
        // 4. key=value.
        pending += line;
        if (pending.size() > kJoinedMax) pending.resize(kJoinedMax);
        const size_t eq = pending.find('=');
        if (eq != std::string::npos) {
            std::string key = StripEnds(pending.substr(0, eq));
            std::string value = StripEnds(pending.substr(eq + 1));
            if (key.size() > kKeyMax) key.resize(kKeyMax);
            if (value.size() > kValueMax) value.resize(kValueMax);
            // A list lookup finds the first entry of a name: a later duplicate is not used.
            if (!key.empty() && !value.empty()) entries_.emplace(key, value);
        }
        pending.clear();
    }
}

std::string CLocalizer::TextCp1251(int number) const {
    auto it = entries_.find(std::to_string(number));
    if (it == entries_.end()) return {};
    std::string s = it->second;
    ReplaceAll(s, "\\n", "\n");
    ReplaceAll(s, "\\r", "\r");
    ReplaceAll(s, "\\042", "\"");
    return s;
}

std::string CLocalizer::Text(int number) const { return Cp1251::ToUtf8(TextCp1251(number)); }

bool CLocalizer::Has(int number) const { return entries_.count(std::to_string(number)) != 0; }

CLocalizer& Localizer() {
    static CLocalizer localizer;
    return localizer;
}

std::string LangText(int number) { return Localizer().Text(number); }

}  // namespace qv
