#pragma once
// The online frame's block of wu calls, one call per character: read into entries and written
// back. Texts in entries are Windows-1251; the calls carry UTF-8 (or bytes kept as they came).

#include "model/ONLINEPERS.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class COnlineCalls {
public:
    static constexpr const char* kCallStart = "top.frames['activeusers'].wu(";

    // Every wu call of block, in order, appended to list.
    static void ParseBlock(std::string_view block, std::vector<ONLINEPERS>& list);
    // Parses one call's argument text (between "(" and ")").
    static ONLINEPERS ParseEntry(std::string_view args);
    // The call text of one entry, ending with ");\n".
    static std::string RenderEntry(const ONLINEPERS& e);
    // RenderEntry appended to out.
    static void AppendEntry(std::string& out, const ONLINEPERS& e);
    // A whole number as calls and the list's settings write it: optional leading blanks,
    // optional sign, digits, nothing after; false beyond 32 bits.
    static bool ReadWholeNumber(std::string_view s, int64_t& out);
};

}  // namespace qv
