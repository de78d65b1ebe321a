/*
 * Tests CFlashList, the chat alert-rule list. ApplyRules runs each enabled rule in order over a
 * Windows-1251 line, and each sees the previous rule's output. Type 0 cuts the first match, type 1
 * replaces it with a template where \0, \1… insert groups, and type 2 empties the line. Further
 * tests cover the per-rule compile cache and error reporting, the plugin, sound and answer
 * callbacks, XML load and save, the built-in examples, and the editor's formatting and test-button
 * helpers.
 */
#include <gtest/gtest.h>

#include "ChatTestSupport.h"
#include "chat/CFlashList.h"
#include "core/MessageBoxes.h"

namespace qv {
namespace {

using test::Cp;
using test::Utf;

// Pattern and result are converted to Windows-1251, the encoding the rules hold; rules are enabled
// unless told otherwise.
FLASHITEM Rule(const std::string& pattern, uint8_t type, const std::string& result = "",
               bool enabled = true) {
    FLASHITEM r;
    r.Enabled = enabled;
    r.Pattern = Cp(pattern);
    r.Type = type;
    r.Result = Cp(result);
    return r;
}

struct RulesCase {
    const char* name;
    std::vector<FLASHITEM> rules;
    bool onlyMatching;
    std::string in;        // UTF-8
    std::string expected;  // UTF-8
};

class ApplyRulesTest : public ::testing::TestWithParam<RulesCase> {};

TEST_P(ApplyRulesTest, ChangesText) {
    const RulesCase& c = GetParam();
    CFlashList list;
    list.items = c.rules;
    list.showOnlyMatching = c.onlyMatching;
    std::string text = Cp(c.in);
    list.ApplyRules(text);
    EXPECT_EQ(Utf(text), c.expected);
}

// "x*" on "abc" shows an empty match replaces nothing, which is also why "^$" leaves an already
// suppressed line empty. With showOnlyMatching, a line no enabled rule matched becomes empty, and
// disabled rules do not count as matching. A group that did not take part stays as the literal \1,
// and a pattern that fails to compile is skipped without stopping later rules. The last argument
// names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Rules, ApplyRulesTest,
    ::testing::Values(
        RulesCase{"FirstOccurrenceOnly", {Rule("(врач)", 1, "[\\0]")}, false, "нужен врач, врач",
                  "нужен [врач], врач"},
        RulesCase{"CutRemovesMatch", {Rule("плохое ", 0)}, false, "очень плохое слово",
                  "очень слово"},
        RulesCase{"SuppressEmpties", {Rule("спам", 2)}, false, "это спам", ""},
        RulesCase{"OrderSecondSeesFirstOutput",
                  {Rule("a", 1, "b"), Rule("b+", 1, "<\\0>")}, false, "xa", "x<b>"},
        RulesCase{"AfterSuppressLaterSeeEmpty",
                  {Rule("x", 2), Rule("^$", 1, "never")}, false, "x", ""},
        RulesCase{"CaselessCyrillic", {Rule("ВРАЧ", 1, "*")}, false, "Нужен врач", "Нужен *"},
        RulesCase{"CaselessLatin", {Rule("hello", 0)}, false, "HeLLo world", " world"},
        RulesCase{"DisabledRuleIgnored", {Rule("врач", 2, "", false)}, false, "врач", "врач"},
        RulesCase{"OnlyMatchingDropsOthers", {Rule("врач", 1, "В")}, true, "привет", ""},
        RulesCase{"OnlyMatchingKeepsMatched", {Rule("врач", 1, "В")}, true, "врач тут", "В тут"},
        RulesCase{"DisabledRuleDoesNotCount", {Rule("привет", 1, "x", false)}, true, "привет",
                  ""},
        RulesCase{"InertPatternSkipped", {Rule("(", 2), Rule("a", 1, "b")}, false, "a", "b"},
        RulesCase{"UnsetGroupStaysAsWritten", {Rule("(a)|(b)", 1, "[\\1\\2]")}, false, "b",
                  "[\\1b]"},
        RulesCase{"GroupsAfterCyrillic", {Rule("ж(з+)и", 1, "<\\1>")}, false, "ёжззи!",
                  "ё<зз>!"},
        RulesCase{"EmptyMatchAtStartChangesNothing", {Rule("x*", 1, "Z")}, false, "abc", "abc"}),
    [](const ::testing::TestParamInfo<RulesCase>& i) { return std::string(i.param.name); });

// On an uncompilable pattern, ApplyRule returns kBadPattern, leaves the text alone and stores the
// offset (1 for "(") and message in the rule. Changing Pattern from "z" to "b" recompiles, so
// "abc" becomes "axc".
TEST(FlashListTest, ApplyRuleResults) {
    CFlashList list;
    FLASHITEM bad = Rule("(", 1, "x");
    std::string text = "abc";
    EXPECT_EQ(list.ApplyRule(bad, text), CFlashList::kBadPattern);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(bad.compileError.offset, 1u);
    EXPECT_FALSE(bad.compileError.message.empty());
    FLASHITEM good = Rule("z", 1, "x");
    EXPECT_EQ(list.ApplyRule(good, text), CFlashList::kNoMatch);
    good.Pattern = "b";
    EXPECT_EQ(list.ApplyRule(good, text), CFlashList::kMatched);
    EXPECT_EQ(text, "axc");
}

// Compiled keeps the regex in the rule and returns the same pointer until Pattern changes. A
// failing pattern is reported once through patternErrorHandler as "Name: … at offset N" and not
// retried until the pattern changes. The name is stored in Windows-1251 but reaches the message in
// UTF-8.
TEST(FlashListTest, PatternCompiledOnceUntilChanged) {
    CFlashList list;
    std::vector<std::string> errors;
    list.patternErrorHandler = [&](const std::string& e) { errors.push_back(e); };
    FLASHITEM r = Rule("abc", 0);
    r.Name = Cp("Тест");
    CRegex* first = list.Compiled(r);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.Compiled(r), first);
    std::string text = "xabcx";
    list.ApplyRule(r, text);
    EXPECT_EQ(r.compiled.get(), first);
    r.Pattern = "(";
    EXPECT_EQ(list.Compiled(r), nullptr);
    EXPECT_EQ(list.Compiled(r), nullptr);  // reported once, not compiled again
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Тест: ", 0), 0u);
    EXPECT_NE(errors[0].find(" at offset 1"), std::string::npos);
    r.Pattern = "x";
    EXPECT_NE(list.Compiled(r), nullptr);
}

// PluginFunc is filled from the match groups with ' and " backslash-escaped. The result goes both
// to PluginFuncR and to pluginHandler, while "\0" as the result leaves the line unchanged.
TEST(FlashListTest, PluginCallBuiltFromGroupsAndEscaped) {
    struct Case {
        const char* line;
        const char* call;
    } cases[] = {
        {"go abc now", "cmd(abc)"},
        {"go a'b\"c now", "cmd(a\\'b\\\"c)"},
    };
    for (const Case& c : cases) {
        CFlashList list;
        FLASHITEM r = Rule("go (\\S+)", 1, "\\0");
        r.PluginAllow = true;
        r.PluginFunc = "cmd(\\1)";
        list.items.push_back(r);
        std::vector<std::string> calls;
        list.pluginHandler = [&](const std::string& s) { calls.push_back(s); };
        std::string text = c.line;
        list.ApplyRules(text);
        EXPECT_EQ(text, c.line);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], c.call);
        EXPECT_EQ(list.items[0].PluginFuncR, c.call);
    }
}

// The answer handler gets "speaker=answer", with the speaker taken from the [<SPAN>…</SPAN>] part
// of the line.
TEST(FlashListTest, SoundAndAnswerHandlers) {
    CFlashList list;
    FLASHITEM r = Rule("hi", 1, "hi");
    r.SoundAllow = true;
    r.SoundFile = "ding.wav";
    r.AnswerAllow = true;
    r.Answer = "hello";
    list.items.push_back(r);
    std::vector<std::string> sounds, answers;
    list.soundHandler = [&](const std::string& s) { sounds.push_back(s); };
    list.answerHandler = [&](const std::string& s) { answers.push_back(s); };
    std::string text = "[<SPAN>Bob</SPAN>] hi";
    list.ApplyRules(text);
    EXPECT_EQ(sounds, std::vector<std::string>{"ding.wav"});
    EXPECT_EQ(answers, std::vector<std::string>{"Bob=hello"});
}

// Load reads Enabled, Name and Type from attributes and the pattern from the item's text, and a
// bare item gives a disabled rule with an empty pattern. Saving into the same node must replace
// the items, not add to them, since the reread still holds two.
TEST(FlashListTest, LoadAndSaveRoundTrip) {
    pugi::xml_document doc;
    pugi::xml_node fl = doc.append_child("base").append_child("flashlist");
    pugi::xml_node old = fl.append_child("item");
    old.append_attribute("Enabled") = "1";
    old.append_attribute("Name") = "Старое";
    old.append_attribute("Type") = "2";
    old.text().set("спам");
    fl.append_child("item");  // nothing at all: an empty rule

    CFlashList list;
    list.Load(fl);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_TRUE(list.items[0].Enabled);
    EXPECT_EQ(Utf(list.items[0].Name), "Старое");
    EXPECT_EQ(list.items[0].Type, 2);
    EXPECT_EQ(Utf(list.items[0].Pattern), "спам");
    EXPECT_FALSE(list.items[1].Enabled);
    EXPECT_TRUE(list.items[1].Pattern.empty());

    list.items[1] = CFlashList::Examples()[3].rule;
    list.items[1].PluginAllow = true;
    list.items[1].PluginFunc = Cp("f('\\1')");
    list.items[1].PluginFuncR = "f('x')";
    list.items[1].SoundFile = "a.wav";
    list.Save(fl);
    CFlashList again;
    again.Load(fl);
    ASSERT_EQ(again.items.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const FLASHITEM &a = list.items[k], &b = again.items[k];
        EXPECT_EQ(a.Enabled, b.Enabled);
        EXPECT_EQ(a.Name, b.Name);
        EXPECT_EQ(a.Type, b.Type);
        EXPECT_EQ(a.Pattern, b.Pattern);
        EXPECT_EQ(a.Result, b.Result);
        EXPECT_EQ(a.PluginAllow, b.PluginAllow);
        EXPECT_EQ(a.PluginFunc, b.PluginFunc);
        EXPECT_EQ(a.PluginFuncR, b.PluginFuncR);
        EXPECT_EQ(a.SoundFile, b.SoundFile);
    }
}

// All six examples are replace rules without sound or plugin, and all compile. Example 1's match
// takes in one of the two spaces before the address, which then appears in both the href and the
// link text. Example 4 matches the upper-case "КУПЛЮ" without regard to case.
TEST(FlashListTest, ExamplesCompileAndMatch) {
    const auto& ex = CFlashList::Examples();
    ASSERT_EQ(ex.size(), 6u);
    CFlashList list;
    for (const auto& e : ex) {
        FLASHITEM r = e.rule;
        EXPECT_EQ(r.Type, FLASHITEM::kReplace);
        EXPECT_FALSE(r.SoundAllow || r.PluginAllow);
        EXPECT_NE(list.Compiled(r), nullptr) << e.entry << ": " << r.compileError.message;
    }
    struct Case {
        int example;
        const char* in;
        const char* out;
    } cases[] = {
        {1, "see  http://www.example.org/a?b=1 ok",
         "see <a href=' http://www.example.org/a?b=1' target=_blank> "
         "http://www.example.org/a?b=1</a> ok"},
        {3, "ищу найм", "<font style=\"background-color:#6666ff; color:#ffffff\">ищу найм</font>"},
        {4, "КУПЛЮ бегемота", "<font style=\"background-color:#6666ff; color:#ffffff\">КУПЛЮ "
                             "бегемота</font>"},
    };
    for (const Case& c : cases) {
        FLASHITEM r = ex[static_cast<std::size_t>(c.example)].rule;
        std::string text = Cp(c.in);
        EXPECT_EQ(list.ApplyRule(r, text), CFlashList::kMatched) << c.in;
        EXPECT_EQ(Utf(text), c.out);
    }
}

TEST(FlashListTest, NewRuleIsEmptyAndNamed) {
    FLASHITEM r = CFlashList::NewRule();
    EXPECT_EQ(Utf(r.Name), "Правило");
    EXPECT_FALSE(r.Enabled);
    EXPECT_EQ(r.Type, 0);
    EXPECT_TRUE(r.Pattern.empty() && r.Result.empty());
}

// The template wraps \0 in a styled font tag, with the colour as six upper-case hex digits and
// text colour black. With every flag set, bold and italic go into the style and <u> wraps the
// whole tag.
TEST(FlashListTest, FormattingBarText) {
    EXPECT_EQ(CFlashList::FormattingBarText(false, false, false, 0xFFFFFF),
              "<font style=\"background-color: #FFFFFF; color: #000000; \">\\0</font>");
    EXPECT_EQ(CFlashList::FormattingBarText(true, true, true, 0x12AB00),
              "<u><font style=\"font-weight: bold; font-style: italic; background-color: "
              "#12AB00; color: #000000; \">\\0</font></u>");
}

// Only a compile failure in RunTestButton opens a box, prefixed "ВНИМАНИЕ!!!". TestPattern lists
// \0 and each group that took part, each followed by a separator line, so the unset \2 is left
// out.
TEST(FlashListTest, TestButtonTexts) {
    MessageBoxCapture boxes;
    auto bad = CFlashList::RunTestButton("ж(", "x");
    EXPECT_FALSE(bad.compiled);
    EXPECT_NE(bad.text.find(" at offset 2"), std::string::npos) << bad.text;  // letters, not bytes
    EXPECT_EQ(bad.errorOffset, 2u);
    auto none = CFlashList::TestPattern("q", "Text for testing RegExp");
    EXPECT_EQ(none.text, "Не обнаружено");
    auto found = CFlashList::TestPattern("(т)(x)?(ест)", "Тест");
    EXPECT_EQ(found.text,
              "Найдено:\r\n\\0: Тест\r\n------------------------------------------\r\n"
              "\\1: Т\r\n------------------------------------------\r\n"
              "\\3: ест\r\n------------------------------------------\r\n");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "ВНИМАНИЕ!!!\r\n" + bad.text);
}

}  // namespace
}  // namespace qv
