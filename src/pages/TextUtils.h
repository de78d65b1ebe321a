#pragma once
// Text helpers for game text: Windows-1251 bytes in std::string, one byte per character.
//
// Position rules shared by every helper:
//   - positions are 1-based, 0 means "not found";
//   - a start offset is 0-based: a search from offset o looks at the text from its
//     1-based position o + 1 on, so passing a 1-based position p as offset starts the
//     search at the character after p.
// Callers rely on the exact off-by-one behaviour documented on each helper.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

using TextList = std::vector<std::string>;

class TextUtils {
public:
    // ---- basic 1-based operations --------------------------------------------------------
    // Up to count characters from 1-based position pos (pos < 1 counts as 1; past the end: empty).
    static std::string Copy(std::string_view text, std::ptrdiff_t pos, std::ptrdiff_t count);
    // Deletes count characters at 1-based pos; nothing when pos is outside 1 ... length.
    static void Delete(std::string& text, std::ptrdiff_t pos, std::ptrdiff_t count);
    // Inserts so that the inserted text starts at 1-based pos (clamped to 1 ... length + 1).
    static void Insert(std::string& text, std::ptrdiff_t pos, std::string_view what);
    // Blanks and control characters (bytes 0 ... 32) removed at both ends.
    static std::string Trim(std::string_view text);

    // ---- search and extraction -----------------------------------------------------------
    // First occurrence of pattern starting at or after 1-based position offset + 1; 0 when
    // none, when the text or the pattern is empty.
    static std::size_t FindFrom(std::string_view text, std::string_view pattern,
                                std::size_t offset = 0);
    // Last occurrence; 0 when none.
    static std::size_t FindLast(std::string_view text, std::string_view pattern);
    // FindFrom with each character of set in the set's order; the first non-zero answer
    // (not the smallest position).
    static std::size_t FindAnyFrom(std::string_view text, std::string_view set,
                                   std::size_t offset = 0);
    // The text between the first start marker and the next end marker. The end marker is
    // searched from offset s + length(start), so it may not begin at the very first character
    // after the start marker: TextBetween("a=()", "(", ")") is empty.
    static std::string TextBetween(std::string_view text, std::string_view start,
                                   std::string_view end);
    // Every trimmed text between start and end markers, appended to list (cleared first when
    // clear is set). Empty parts are skipped before trimming.
    static void CollectBetween(std::string_view text, std::string_view start,
                               std::string_view end, TextList& list, bool clear);
    // When "http://" occurs anywhere in the text, the text loses its first 7 characters.
    static std::string DropHttpPrefix(std::string_view text);
    // True when the host of the address (after "http://" in any case, else the text's start)
    // is a game domain or lies below one at a label boundary; letters in any case, port and
    // trailing dot ignored. The one-argument form uses the deployment's suffixes.
    static bool IsGameAddress(std::string_view text, std::string_view comSuffix,
                              std::string_view ruSuffix);
    static bool IsGameAddress(std::string_view text);
    // A page address of the player's city: an absolute address ("http://" or "https://") stays
    // as it is; any other is a path below "http://" + city + "." + domain + "/" (a leading "/"
    // of the path is not doubled).
    static std::string CityAddress(std::string_view address, std::string_view city, std::string_view domain);

    // ---- splitting -----------------------------------------------------------------------
    // Splits at separator. A separator at position 1 is not seen; without keep the tail never
    // includes the text's last character (callers pass texts ending in a character to drop).
    // Parts not longer than the separator are dropped. With keep, parts keep their separator.
    static void SplitKeep(std::string_view text, std::string_view separator, TextList& list,
                          bool keep);
    // Like SplitKeep without keep and without the length filter: every part is appended.
    static void SplitAll(std::string_view text, std::string_view separator, TextList& list);
    // Splits at any character of set (found with FindAnyFrom); adjacent separators give empty
    // parts. maximum (0 = none) limits the number of parts; the rest goes into the last one.
    static void SplitAny(std::string_view text, std::string_view set, TextList& list,
                         std::size_t maximum = 0);
    // Non-empty tokens between delimiter characters (stopping at a NUL), each trimmed of
    // apostrophes and blanks at both ends.
    static void SplitTokens(std::string_view text, std::string_view delimiters, TextList& list);

    // ---- replacing -----------------------------------------------------------------------
    // Every occurrence of old replaced by new, left to right, inserted text not rescanned.
    static std::string ReplaceAll(std::string_view text, std::string_view oldText,
                                  std::string_view newText);
    // The span from the first start marker through the end of the next end marker (searched
    // as in TextBetween) is replaced, in every place it occurs, by replacement.
    static std::string ReplaceSpan(std::string_view text, std::string_view start,
                                   std::string_view end, std::string_view replacement);
    // Deletes count characters at 1-based pos, then inserts newText at pos.
    static std::string ReplaceRange(std::string_view text, std::ptrdiff_t pos,
                                    std::ptrdiff_t count, std::string_view newText);
    // Repeatedly deletes from the first "<" through the first ">" (at most 10000 rounds).
    static std::string StripTags(std::string_view text);
    static std::string StripNul(std::string_view text);
    // The text up to its first NUL with every character of set removed at both ends.
    static std::string TrimSet(std::string_view text, std::string_view set);

    // ---- escaping ------------------------------------------------------------------------
    // Bytes 1-32, "[\]^", "#%';<>`" and 123 and above become "%XX" (upper-case hex).
    static std::string EscapeUrl(std::string_view text);
    // Every byte that is not a digit, an ASCII letter or NUL becomes "%XX". Takes 8-bit text
    // (Windows-1251); convert UTF-8 with Cp1251::FromUtf8 first.
    static std::string EscapeAll(std::string_view text);
    // "&#+/ ?%" escaped, everything else unchanged.
    static std::string EscapeQueryValue(std::string_view text);
    // & < > " ' as character references, for text placed into a page or an attribute.
    static std::string EscapeHtml(std::string_view text);
    // The first "%" (only the first) becomes "%25", then blank, "+", "#", "?" are escaped.
    static std::string EncodeSpaces(std::string_view text);
    // "%20", "%2B", "%23", "%3F" decoded, and last "%25".
    static std::string DecodeSpaces(std::string_view text);

    // ---- numbers and small values ----------------------------------------------------------
    // Lenient: "," counts as ".", the leading number is read ("2,5abc" gives 2.5); the default
    // when nothing can be read. A number out of range shows the warning box
    // "Cannot convert to float: <text>" and gives the default.
    static double ReadDecimal(std::string_view text, double defaultValue);
    // Strict integer (optional leading blanks, optional sign, digits, nothing else); false
    // when the text is not an integer or out of range.
    static bool StrictInt(std::string_view text, int& value);
    // Lenient integer in the manner of "%d": leading blanks skipped, the leading number read.
    static bool LenientInt(std::string_view text, int& value);
    // The trimmed text up to its first "/", read strictly; 0 when no "/" or not an integer.
    static int NumberBeforeSlash(std::string_view text);
    // The up to 5 characters after the first "/", read strictly; 0 when no "/" or not an integer.
    static int NumberAfterSlash(std::string_view text);
    // A level range "a-b", "a-", "-b" or "a"; default 0 and 21.
    static void ReadRange(std::string_view text, int& low, int& high);
    // A pseudo-random number in [0, 1) formatted with "%.10f".
    static std::string RandomText();
    static std::string LetterText(char c);

    // ---- chat helpers --------------------------------------------------------------------
    // Converts the part after "private [...]" / "to [...]" between the Latin and the Russian
    // keyboard layout, then escapes every "'" in the whole line as "\'".
    static std::string FixKeyboardLayout(std::string_view line);
    // The two 94-character keyboard tables (Windows-1251), position by position the same key.
    static const std::string& LatinKeys();
    static const std::string& RussianKeys();
    // Undoes blanks that chat users put into game addresses. domainWord is the word before
    // ".com"/".ru" in the game's host names; the one-argument form uses the deployment's.
    static std::string CleanGameLinks(std::string_view text, std::string_view domainWord);
    static std::string CleanGameLinks(std::string_view text);
};

}  // namespace qv
