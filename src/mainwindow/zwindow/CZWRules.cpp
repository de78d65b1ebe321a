/*
 * Implements the Z-window's rules that need no widget: the percent-to-alpha mapping, the status
 * text choice and the character list update.
 */
#include "mainwindow/zwindow/CZWRules.h"

#include <algorithm>

namespace qv {

namespace {

std::string Trim(const std::string& s) {
    const char* blanks = " \t\r\n";
    const size_t from = s.find_first_not_of(blanks);
    if (from == std::string::npos) return {};
    // For "  Ann \t" the kept part runs from index 2 to 4, giving "Ann".
    return s.substr(from, s.find_last_not_of(blanks) - from + 1);
}

}  // namespace

int CZWRules::Alpha(int zwAlpha) {
    if (zwAlpha >= 100) return kOpaque;
    // Negative percents clamp to 0. Integer division rounds down, so 50 gives 12750 / 100 = 127.
    return std::max(0, zwAlpha) * 255 / 100;
}

std::string CZWRules::StatusText(const std::string& text, const std::string& doneText) {
    if (text.empty()) return "Quovant III";
    if (text == "Done") return doneText;
    return text;
}

std::string CZWRules::EnterCharacter(std::vector<std::string>& list, const std::string& typed) {
    std::string name = Trim(typed);
    if (name.empty()) return name;
    // Duplicates are matched exactly after trimming, case included.
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
    return name;
}

}  // namespace qv
