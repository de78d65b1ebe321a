/*
 * Scans a Windows-1251 pattern once from left to right, keeping a stack of Frame records with one
 * per open group. Each frame collects the literal runs found at its level and notes whether a '|'
 * was seen there. When a group closes, its runs pass to the enclosing frame only if the group is
 * neither quantified nor alternating. Any construct the scan does not follow clears the result and
 * returns false. MayMatch then requires every kept run to occur in the lower-cased line.
 */
#include "chat/CPatternPrefilter.h"

#include <cctype>

#include "core/Cp1251.h"

namespace qv {

namespace {

// run is the literal run being built; EndRun moves it into literals when it is not empty, so
// anything that is not a plain literal splits the text into separate runs.
struct Frame {
    std::vector<std::string> literals;
    std::string run;
    bool alternation = false;
    void EndRun() {
        if (!run.empty()) literals.push_back(run);
        run.clear();
    }
};

// Letters whose caseless matches within Windows-1251 are exactly their Cp1251::Lower pair.
bool FoldsSafely(unsigned char c) { return c < 0x80 || c >= 0xC0 || c == 0xA8 || c == 0xB8; }

bool IsQuantifier(char c) { return c == '*' || c == '+' || c == '?' || c == '{'; }

}  // namespace

bool CPatternPrefilter::RequiredLiterals(std::string_view p, std::vector<std::string>& literals) {
    literals.clear();
    std::vector<Frame> frames(1);
    const std::size_t n = p.size();
    std::size_t i = 0;

    // Skips a quantifier at i (with its lazy or possessive mark); false for "{", which the
    // analysis does not follow.
    auto skipQuantifier = [&]() -> bool {
        // Finding no quantifier here is not a failure: the result is true and i is unchanged.
        if (i >= n || !IsQuantifier(p[i])) return true;
        if (p[i] == '{') return false;
        ++i;
        if (i < n && (p[i] == '?' || p[i] == '+')) ++i;
        return true;
    };
    // A literal character just read; a quantifier after it makes it optional or repeated.
    auto literal = [&](unsigned char c) -> bool {
        Frame& f = frames.back();
        // A quantified character may be absent or repeated, so the run ends before it and the
        // character is dropped. For 'abc?d' the runs are 'ab' and 'd'.
        if (i < n && IsQuantifier(p[i])) {
            f.EndRun();
            return skipQuantifier();
        }
        if (FoldsSafely(c))
            f.run += static_cast<char>(c);
        else
            f.EndRun();
        return true;
    };

    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        Frame& f = frames.back();
        switch (c) {
            case '\\': {
                if (i + 1 >= n) return false;
                const unsigned char d = static_cast<unsigned char>(p[i + 1]);
                i += 2;
                // Alphanumeric escapes other than the listed class and assertion letters, such as
                // backreferences, \Q or \x, stop the analysis. A listed class ends the run because
                // it matches no fixed text.
                if (std::isalnum(d)) {
                    static const std::string_view kClasses = "dDwWsShHvVbB";
                    if (kClasses.find(static_cast<char>(d)) == std::string_view::npos) {
                        literals.clear();
                        return false;
                    }
                    f.EndRun();
                    if (!skipQuantifier()) return literals.clear(), false;
                } else if (d >= 0x80) {
                    f.EndRun();  // an escaped non-ASCII byte: not taken
                    if (!skipQuantifier()) return literals.clear(), false;
                } else if (!literal(d)) {
                    return literals.clear(), false;
                }
                break;
            }
            case '.':
            case '^':
            case '$':
                f.EndRun();
                ++i;
                if (!skipQuantifier()) return literals.clear(), false;
                break;
            case '[': {
                f.EndRun();
                // Skips the class body. A leading '^' and a ']' right after it are members,
                // escapes skip two bytes, and POSIX '[:name:]' classes jump past their ':]'. For
                // example, '[]a]' ends at its second ']'.
                std::size_t j = i + 1;
                if (j < n && p[j] == '^') ++j;
                if (j < n && p[j] == ']') ++j;
                while (j < n && p[j] != ']') {
                    if (p[j] == '\\') {
                        j += 2;
                    } else if (p[j] == '[' && j + 1 < n && p[j + 1] == ':') {
                        std::size_t close = p.find(":]", j + 2);
                        if (close == std::string_view::npos) return literals.clear(), false;
                        j = close + 2;
                    } else {
                        ++j;
                    }
                }
                if (j >= n) return literals.clear(), false;
                i = j + 1;
                if (!skipQuantifier()) return literals.clear(), false;
                break;
            }
            case '(': {
                f.EndRun();
                if (i + 1 < n && p[i + 1] == '*') return literals.clear(), false;
                if (i + 1 < n && p[i + 1] == '?') {
                    if (i + 2 < n && p[i + 2] == ':') {
                        frames.emplace_back();
                        i += 3;
                        break;
                    }
                    // Option settings such as (?i) or (?i: ... ); extended mode changes the
                    // meaning of blanks, so it is not followed.
                    std::size_t k = i + 2;
                    // Only the letters of imnsJU-^ are accepted. An empty letter list, the end of
                    // the pattern or any other following character stops the analysis, so
                    // lookarounds, named groups and (?x) all give false.
                    while (k < n && std::string_view("imnsJU-^").find(p[k]) != std::string_view::npos)
                        ++k;
                    if (k >= n || k == i + 2 || (p[k] != ')' && p[k] != ':'))
                        return literals.clear(), false;
                    // A bare '(?i)' opens no frame, while '(?i:' opens one that the matching ')'
                    // closes.
                    if (p[k] == ':') frames.emplace_back();
                    i = k + 1;
                    break;
                }
                frames.emplace_back();
                ++i;
                break;
            }
            case ')': {
                if (frames.size() < 2) return literals.clear(), false;
                f.EndRun();
                Frame group = std::move(frames.back());
                frames.pop_back();
                ++i;
                // Runs inside '(ab)?' or '(a|b)' are not required, so they are dropped. '(ab)c'
                // passes 'ab' up as a run separate from 'c'.
                const bool quantified = i < n && IsQuantifier(p[i]);
                if (!skipQuantifier()) return literals.clear(), false;
                if (!quantified && !group.alternation)
                    for (auto& l : group.literals) frames.back().literals.push_back(std::move(l));
                break;
            }
            case '|':
                f.EndRun();
                // A single '|' marks the whole frame as alternating. At the top level this leaves
                // the result empty but still true.
                f.alternation = true;
                ++i;
                break;
            case '*':
            case '+':
            case '?':
                // A quantifier after something that is not a literal (already handled there).
                if (!skipQuantifier()) return literals.clear(), false;
                break;
            case '{':
                return literals.clear(), false;
            default:
                ++i;
                if (!literal(c)) return literals.clear(), false;
                break;
        }
    }
    if (frames.size() != 1) return literals.clear(), false;
    frames.back().EndRun();
    if (frames.back().alternation) return true;  // nothing is required
    // Runs are lower-cased once here, so MayMatch can compare them directly with a line that is
    // already lower-cased.
    for (auto& l : frames.back().literals) literals.push_back(Cp1251::Lower(l));
    return true;
}

bool CPatternPrefilter::MayMatch(const std::vector<std::string>& literals,
                                 std::string_view lowerSubject) {
    // An empty list gives true, so a rule without required runs is always searched.
    for (const std::string& l : literals)
        if (lowerSubject.find(l) == std::string_view::npos) return false;
    return true;
}

}  // namespace qv
