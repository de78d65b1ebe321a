#pragma once
// The chat alert rules: an ordered list of FLASHITEM applied to every chat line before it is
// shown. A rule can cut out or rewrite the first match, suppress the line, play a sound and
// hand a call text built from the match to the plug-in machinery. Stored in the flashlist
// section of inf/users.xml.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "chat/FLASHITEM.h"

namespace qv {

class CFlashList {
public:
    using TextHandler = std::function<void(const std::string&)>;

    // ApplyRule results.
    static constexpr int kMatched = 0;
    static constexpr int kNoMatch = 1;
    static constexpr int kMatchError = 2;
    static constexpr int kBadPattern = -1;

    std::vector<FLASHITEM> items;
    bool showOnlyMatching = false;  // the "only matching messages" box of the rules window
    TextHandler pluginHandler;      // given the PluginFuncR of a matching rule
    TextHandler answerHandler;      // given sender + "=" + Answer (the chat handler answers in private)
    TextHandler soundHandler;       // given SoundFile of a matching rule with SoundAllow
    // Told once per pattern that does not compile: "<rule name>: <error> at offset <n>" (UTF-8).
    // The rule stays inert until its pattern changes.
    TextHandler patternErrorHandler;

    // Compile every pattern for every line, without the JIT: the way the rules were applied
    // before patterns were kept. Only for measuring the kept patterns against it.
    bool recompileEachMessage = false;
    // Skip the search on lines that lack a literal every match needs (CPatternPrefilter).
    // Switched off only to measure what it saves.
    bool usePrefilter = true;

    // Applies one rule to a Windows-1251 text, changing it in place. Returns kMatched,
    // kNoMatch, kMatchError (the matcher gave up) or kBadPattern (the pattern does not compile;
    // the text is unchanged).
    int ApplyRule(FLASHITEM& rule, std::string& text);
    // Applies every enabled rule in list order, each to the previous one's output.
    void ApplyRules(std::string& text);

    // The compiled pattern of a rule, compiled on first use and again only when Pattern
    // changed. nullptr when it does not compile (rule.compileError tells why).
    CRegex* Compiled(FLASHITEM& rule);

    // Load replaces the list by the children of the flashlist element; Save rewrites its
    // children from the list.
    void Load(pugi::xml_node flashlist);
    void Save(pugi::xml_node flashlist) const;

    // A new empty rule named "Правило".
    static FLASHITEM NewRule();

    struct Example {
        std::string entry;  // the drop-down entry (UTF-8)
        FLASHITEM rule;     // type 1, sound and plug-in cleared (texts Windows-1251)
    };
    // The six examples of the rules window, in drop-down order.
    static const std::vector<Example>& Examples();

    // The result text the formatting bar writes (Windows-1251 = ASCII here); rgb is 0xRRGGBB.
    static std::string FormattingBarText(bool bold, bool italic, bool underline, uint32_t rgb);

    // The test button: compiles a UTF-8 pattern and searches a UTF-8 test text.
    struct TestOutcome {
        bool compiled = false;
        std::string text;             // the warning box text (UTF-8)
        std::size_t errorOffset = 0;  // in characters of the pattern, when it did not compile
    };
    static TestOutcome TestPattern(std::string_view utf8Pattern, std::string_view utf8Text);
    // TestPattern, then shows its text in the warning box.
    static TestOutcome RunTestButton(std::string_view utf8Pattern, std::string_view utf8Text);

    // Replaces \0 ... \9 in a template by the groups of the last match of rx over utf8Subject
    // whose cp1251 form is cp1251Subject; a group that took no part (or ends at offset 0)
    // leaves its reference as written. With forScript the group texts are escaped for a
    // quoted script string.
    static std::string SubstituteGroups(std::string_view templ, const CRegex& rx,
                                        std::string_view utf8Subject,
                                        std::string_view cp1251Subject, bool forScript);

private:
    // The line in the forms the rules need, made once and again only after a rule changed it.
    struct Forms {
        std::string utf8;
        std::string lower;
        bool utf8Valid = false;
        bool lowerValid = false;
    };
    int Apply(FLASHITEM& rule, std::string& text, Forms& forms);
};

}  // namespace qv
