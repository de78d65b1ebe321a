/*
 * Tests CPatternPrefilter, which takes from a rule's pattern the lower-cased literal runs any
 * match must contain. Compiled stores these in the rule's requiredLiterals, and ApplyRule uses
 * them to skip searches on lines that lack them. RequiredLiterals returns false for syntax it does
 * not follow, such as counted repeats, lookarounds, extended mode, hex escapes, quoting,
 * unbalanced parentheses and leading verbs; it then yields no literals.
 */
#include <gtest/gtest.h>

#include "ChatTestSupport.h"
#include "chat/CFlashList.h"
#include "chat/CPatternPrefilter.h"

namespace qv {
namespace {

using test::Cp;
using test::Utf;

// An optional or repeated atom breaks a run: "ab*c" gives "a" and "c", and a repeated group is
// dropped whole. A top-level alternation yields nothing, while literals outside a grouped one
// remain. Escaped punctuation joins the run ("x.y/z"), and classes or \d split it.
TEST(PatternPrefilterTest, RequiredLiterals) {
    struct Case {
        const char* pattern;  // UTF-8
        bool followed;
        std::vector<std::string> literals;  // UTF-8, lower-cased
    } cases[] = {
        {"Врач", true, {"врач"}},
        {"(врач)", true, {"врач"}},
        {"(?i)(куплю.*емота)", true, {"куплю", "емота"}},
        {"ab*c", true, {"a", "c"}},
        {"a(bc)?d", true, {"a", "d"}},
        {"(a|b)c", true, {"c"}},
        {"a|b", true, {}},
        {"x\\.y\\/z", true, {"x.y/z"}},
        {"a\\db", true, {"a", "b"}},
        {"[abc]x[^]y]z", true, {"x", "z"}},
        {"a[[:alpha:]]b", true, {"a", "b"}},
        {"(?:ab)+c", true, {"c"}},
        {"(?i:AB)c", true, {"ab", "c"}},
        {"Ђx", true, {"x"}},  // a letter outside the safely folded set is not taken
        {"a{2}", false, {}},
        {"(?=ab)", false, {}},
        {"(?x)a b", false, {}},
        {"\\x41", false, {}},
        {"\\Qa\\E", false, {}},
        {"(a", false, {}},
        {"a)", false, {}},
        {"(*UTF)a", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        EXPECT_EQ(CPatternPrefilter::RequiredLiterals(Cp(c.pattern), got), c.followed) << c.pattern;
        std::vector<std::string> utf;
        for (const auto& l : got) utf.push_back(Utf(l));
        EXPECT_EQ(utf, c.literals) << c.pattern;
    }
}

TEST(PatternPrefilterTest, ExampleRulesGetLiterals) {
    CFlashList list;
    std::vector<std::size_t> counts;
    for (const auto& ex : CFlashList::Examples()) {
        FLASHITEM r = ex.rule;
        ASSERT_NE(list.Compiled(r), nullptr);
        counts.push_back(r.requiredLiterals.size());
    }
    // e-mail "@", address "://", the two alternations none, "куплю"/"емота", the healing chain
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 1, 0, 0, 2, 10}));
}

// The skipped search must never change a result: every rule on every line gives the same
// text and result with and without the prefilter.
TEST(PatternPrefilterTest, SameResultsAsFullSearch) {
    // The patterns exercise case folding of Cyrillic (Ё, Ђ), (?-i), anchors and \b, and all
    // example patterns are added after them. The lines include an empty one.
    std::vector<std::string> patterns = {
        "врач", "(ВРАЧ)", "ab*c", "a(bc)?d", "(a|b)c", "x\\.y", "ЁЖ", "ёж", "[a-z]+@x",
        "(?i)(куплю.*емота)", "Ђx", "(?-i)AbC", "a\\sb", "^abc", "abc$", "\\bword\\b",
    };
    for (const auto& ex : CFlashList::Examples()) patterns.push_back(Utf(ex.rule.Pattern));
    const std::vector<std::string> lines = {
        "нужен ВРАЧ", "abbbc", "ad", "abcd", "bc", "x.y", "ёж", "ЁЖИК", "me@x",
        "КУПЛЮ бегемота", "ђx", "ЂX", "abc", "ABC", "a b", "a\tb", "word up", "sword",
        "<font class=date>1</font> [<SPAN>a</SPAN>] <font color=red>Вы создали цепь исцеления "
        "для &quot;Боб&quot;</font>",
        "mail a.b@example.org now", "see  http://www.example.org/x?y=1", "",
    };
    for (const std::string& p : patterns) {
        for (const std::string& line : lines) {
            // kept uses the prefilter; full sets recompileEachMessage, which the test relies on to
            // run the full search. Both rules start identical, and both the return value and the
            // resulting text must agree.
            CFlashList kept, full;
            full.recompileEachMessage = true;
            FLASHITEM a;
            a.Pattern = Cp(p);
            a.Type = FLASHITEM::kReplace;
            a.Result = "<\\0>";
            FLASHITEM b = a;
            std::string t1 = Cp(line), t2 = Cp(line);
            EXPECT_EQ(kept.ApplyRule(a, t1), full.ApplyRule(b, t2)) << p << " / " << line;
            EXPECT_EQ(t1, t2) << p << " / " << line;
        }
    }
}

}  // namespace
}  // namespace qv
