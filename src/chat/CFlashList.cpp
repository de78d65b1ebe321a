/*
 * Runs the alert rules over chat lines and keeps them in XML. Each enabled rule's pattern is
 * compiled once per pattern text and run on the UTF-8 form of a Windows-1251 line. Match offsets
 * are mapped back to cp1251 so that the rule can cut, replace or clear the match. Per-line caches
 * (Forms) spare repeated conversions between rules. The sound, plugin and answer handlers are
 * called on each match. Also supplies the example rules, the formatting-bar template and the
 * pattern test dialog.
 */
#include "chat/CFlashList.h"

#include "chat/CPatternPrefilter.h"

#include <cstdio>

#include "model/ScriptText.h"
#include "core/Cp1251.h"
#include "core/MessageBoxes.h"

namespace qv {

namespace {

// Windows-1251 maps every byte to one code point, so a UTF-8 byte offset into the converted
// text becomes a cp1251 offset by counting the code points before it.
std::size_t CpOffset(std::string_view utf8, std::size_t byteOffset) {
    // Counts every byte that is not a continuation byte (10xxxxxx). For "аб", four UTF-8 bytes,
    // byte offset 4 gives cp1251 offset 2.
    std::size_t n = 0;
    for (std::size_t i = 0; i < byteOffset && i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// Gives the sender's name from a line such as "[<SPAN>Name</SPAN>]", or "" when either marker is
// missing.
std::string Sender(const std::string& line) {
    static const std::string open = "[<SPAN>";
    std::size_t s = line.find(open);
    if (s == std::string::npos) return {};
    s += open.size();
    // The end marker may not begin right at the first character after the start marker.
    std::size_t e = line.find("</", s + 1);
    if (e == std::string::npos) return {};
    return line.substr(s, e - s);
}

std::string ToCp(const char* utf8) { return Cp1251::FromUtf8(utf8); }

std::string AttrCp(const pugi::xml_node& n, const char* name) {
    return Cp1251::FromUtf8(n.attribute(name).as_string());
}

}  // namespace

// The cached result holds as long as Pattern has not changed since the last try. A pattern that
// failed stays cached as null, so the error handler reports it once per pattern text rather than
// once per message.
CRegex* CFlashList::Compiled(FLASHITEM& rule) {
    if (rule.compileTried && rule.compiledFrom == rule.Pattern) return rule.compiled.get();
    rule.compileTried = true;
    rule.compiledFrom = rule.Pattern;
    rule.compileError = {};
    rule.compiled = CRegex::Compile(Cp1251::ToUtf8(rule.Pattern), &rule.compileError);
    rule.requiredLiterals.clear();
    // Literals are collected only for a pattern that compiled. An empty set turns off the
    // prefilter in Apply for this rule.
    if (rule.compiled) CPatternPrefilter::RequiredLiterals(rule.Pattern, rule.requiredLiterals);
    if (!rule.compiled && patternErrorHandler)
        patternErrorHandler(Cp1251::ToUtf8(rule.Name) + ": " + rule.compileError.message +
                            " at offset " + std::to_string(rule.compileError.offset));
    return rule.compiled.get();
}

std::string CFlashList::SubstituteGroups(std::string_view templ, const CRegex& rx,
                                         std::string_view utf8Subject,
                                         std::string_view cp1251Subject, bool forScript) {
    std::string out;
    out.reserve(templ.size() + 32);
    for (std::size_t i = 0; i < templ.size(); ++i) {
        char c = templ[i];
        // \0 to \9 take the text of that group. The text is cut from the cp1251 subject at mapped
        // offsets, so it keeps its original bytes.
        if (c == '\\' && i + 1 < templ.size() && templ[i + 1] >= '0' && templ[i + 1] <= '9') {
            int g = templ[i + 1] - '0';
            long s = rx.Start(g), e = rx.End(g);
            // A group that did not take part, or an empty match at offset 0 (e = 0), is not
            // replaced: the backslash and the digit are copied as they are.
            if (s >= 0 && e > 0) {
                std::size_t cs = CpOffset(utf8Subject, static_cast<std::size_t>(s));
                std::size_t ce = CpOffset(utf8Subject, static_cast<std::size_t>(e));
                std::string_view group = cp1251Subject.substr(cs, ce - cs);
                // Plugin call text goes into a script string, so group text is escaped there.
                // Replacement text for the chat line is used raw.
                if (forScript)
                    out += JsEscape(group);
                else
                    out.append(group);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

int CFlashList::Apply(FLASHITEM& rule, std::string& text, Forms& forms) {
    std::unique_ptr<CRegex> fresh;
    CRegex* rx;
    // In this mode the pattern is compiled for every message and the cache is bypassed, and so is
    // the prefilter below, which needs the cached literals.
    if (recompileEachMessage) {
        CRegex::CompileError err;
        fresh = CRegex::Compile(Cp1251::ToUtf8(rule.Pattern), &err, false);
        rx = fresh.get();
    } else {
        rx = Compiled(rule);
    }
    if (!rx) return kBadPattern;

    // When the lowercased line contains none of the pattern's required literals, the regex cannot
    // match, so it is skipped; the lowercase form is built once per line state and shared by the
    // later rules.
    if (usePrefilter && !recompileEachMessage && !rule.requiredLiterals.empty()) {
        if (!forms.lowerValid) {
            forms.lower = Cp1251::Lower(text);
            forms.lowerValid = true;
        }
        if (!CPatternPrefilter::MayMatch(rule.requiredLiterals, forms.lower)) return kNoMatch;
    }
    if (!forms.utf8Valid) {
        forms.utf8 = Cp1251::ToUtf8(text);
        forms.utf8Valid = true;
    }
    const std::string& utf8 = forms.utf8;
    int rc = rx->Search(utf8);
    if (rc == 0) return kNoMatch;
    if (rc < 0) return kMatchError;

    // Sound and plugin text are handled before the line is edited, so group offsets still point
    // into the text that matched.
    if (rule.SoundAllow && soundHandler) soundHandler(rule.SoundFile);
    if (rule.PluginAllow && !rule.PluginFunc.empty())
        rule.PluginFuncR = SubstituteGroups(rule.PluginFunc, *rx, utf8, text, true);

    long s = rx->Start(0), e = rx->End(0);
    bool valid = s >= 0 && e > 0;
    // A match whose whole-match span is unusable (e.g. an empty match at offset 0) still counts as
    // matched but leaves the text unchanged.
    if (!valid) return kMatched;
    switch (rule.Type) {
        case FLASHITEM::kCut: {
            std::size_t cs = CpOffset(utf8, static_cast<std::size_t>(s));
            std::size_t ce = CpOffset(utf8, static_cast<std::size_t>(e));
            text.erase(cs, ce - cs);
            // The text has changed, so the cached lowercase and UTF-8 forms are reset; the next
            // rule converts the new text again.
            forms = {};
            break;
        }
        case FLASHITEM::kReplace: {
            // The replacement is built before the edit, because its groups are read from the text
            // as it matched.
            std::string replacement = SubstituteGroups(rule.Result, *rx, utf8, text, false);
            std::size_t cs = CpOffset(utf8, static_cast<std::size_t>(s));
            std::size_t ce = CpOffset(utf8, static_cast<std::size_t>(e));
            text.replace(cs, ce - cs, replacement);
            forms = {};
            break;
        }
        case FLASHITEM::kSuppress:
            text.clear();
            forms = {};
            break;
        // Any other Type value only triggers the side effects above: sound, plugin text and, in
        // ApplyRules, the answer.
        default:
            break;
    }
    return kMatched;
}

// Runs one rule on its own, with fresh caches.
int CFlashList::ApplyRule(FLASHITEM& rule, std::string& text) {
    Forms forms;
    return Apply(rule, text, forms);
}

void CFlashList::ApplyRules(std::string& text) {
    if (text.empty()) return;
    // The sender for answers is taken from the line as it came in.
    bool answers = false;
    // The incoming line is copied only when some enabled rule can answer, since earlier rules may
    // have cut the sender out by the time a later rule matches.
    for (const FLASHITEM& rule : items) answers = answers || (rule.Enabled && rule.AnswerAllow);
    const std::string incoming = answers ? text : std::string();
    bool noneMatched = true;
    Forms forms;
    // Rules run in list order, and each one sees the text as the rules before it left it; after a
    // suppress, later rules run on "".
    for (FLASHITEM& rule : items) {
        if (!rule.Enabled) continue;
        int r = Apply(rule, text, forms);
        // Stays true only if no rule matched. A bad pattern or a match error counts as no match.
        noneMatched = noneMatched && r != kMatched;
        if (r != kMatched) continue;
        if (rule.AnswerAllow && answerHandler) {
            std::string sender = Sender(incoming);
            if (!sender.empty()) answerHandler(sender + "=" + rule.Answer);
        }
        if (rule.PluginAllow && pluginHandler && !rule.PluginFuncR.empty())
            pluginHandler(rule.PluginFuncR);
    }
    // With showOnlyMatching, a line that no enabled rule matched is hidden by emptying it.
    if (noneMatched && showOnlyMatching) text.clear();
}

// Replaces all rules with the element children of the node, skipping comments and text nodes.
// Missing attributes read as false, 0 or "" through pugixml's defaults.
void CFlashList::Load(pugi::xml_node flashlist) {
    items.clear();
    for (pugi::xml_node n : flashlist.children()) {
        if (n.type() != pugi::node_element) continue;
        FLASHITEM r;
        r.Enabled = n.attribute("Enabled").as_bool();
        r.Name = AttrCp(n, "Name");
        // Any integer is narrowed to uint8_t. Values that name none of the three kinds fall to the
        // default case in Apply.
        r.Type = static_cast<uint8_t>(n.attribute("Type").as_int());
        r.SoundAllow = n.attribute("SoundAllow").as_bool();
        r.PluginAllow = n.attribute("PluginAllow").as_bool();
        r.PluginFuncR = AttrCp(n, "PluginFuncR");
        r.Result = AttrCp(n, "Result");
        r.Answer = AttrCp(n, "Answer");
        // Kept as well, so that a restart does not lose them.
        r.SoundFile = AttrCp(n, "SoundFile");
        r.PluginFunc = AttrCp(n, "PluginFunc");
        r.AnswerAllow = n.attribute("AnswerAllow").as_bool();
        // The pattern is the element's text; compile state starts untried, so it is compiled on
        // first use.
        r.Pattern = Cp1251::FromUtf8(n.text().get());
        items.push_back(std::move(r));
    }
}

void CFlashList::Save(pugi::xml_node flashlist) const {
    while (pugi::xml_node c = flashlist.first_child()) flashlist.remove_child(c);
    for (const FLASHITEM& r : items) {
        pugi::xml_node n = flashlist.append_child("item");
        n.append_attribute("Enabled") = r.Enabled ? 1 : 0;
        n.append_attribute("Name") = Cp1251::ToUtf8(r.Name).c_str();
        n.append_attribute("Type") = static_cast<int>(r.Type);
        n.append_attribute("SoundAllow") = r.SoundAllow ? 1 : 0;
        n.append_attribute("PluginAllow") = r.PluginAllow ? 1 : 0;
        n.append_attribute("PluginFuncR") = Cp1251::ToUtf8(r.PluginFuncR).c_str();
        n.append_attribute("Result") = Cp1251::ToUtf8(r.Result).c_str();
        n.append_attribute("Answer") = Cp1251::ToUtf8(r.Answer).c_str();
        n.append_attribute("SoundFile") = Cp1251::ToUtf8(r.SoundFile).c_str();
        n.append_attribute("PluginFunc") = Cp1251::ToUtf8(r.PluginFunc).c_str();
        n.append_attribute("AnswerAllow") = r.AnswerAllow ? 1 : 0;
        // An empty pattern writes no text node, which Load reads back as "".
        if (!r.Pattern.empty()) n.text().set(Cp1251::ToUtf8(r.Pattern).c_str());
    }
}

// A fresh rule gets the default name converted to Windows-1251, as rule texts are stored.
FLASHITEM CFlashList::NewRule() {
    FLASHITEM r;
    r.Name = ToCp("Правило");
    return r;
}

const std::vector<CFlashList::Example>& CFlashList::Examples() {
    // The list is built once, on the first call, and the same vector is returned afterwards.
    static const std::vector<Example> examples = [] {
        struct Row {
            const char* entry;
            const char* name;
            const char* pattern;
            const char* result;
        };
        static const char* kBlueMark =
            "<font style=\"background-color:#6666ff; color:#ffffff\">\\0</font>";
        const Row rows[] = {
            {"Адрес электронной почты", "Электронная почта",
             "([a-zA-Z].@[a-zA-Zd-]+(.[a-zA-Zd-]+)+)",
             "<a href='mailto:\\0' target=_blank>\\0</a>"},
            {"Интернет адрес", "Интернет адрес",
             R"PAT((?i)(([^=\\"]ftp|[^=\\"]http)://([_a-z\d\-]+(\.[_a-z\d\-]+)+(:\d+)?)((/[_a-z\d\-\\\\.]*)+(\?[_a-zа-я\\\d\.\-+=%&;]*)*(#[_a-zа-я\\\d\.\-+=%&;]*)*)*))PAT",
             "<a href='\\0' target=_blank>\\0</a>"},
            {"Нужен врач", "Нужен врач",
             "(?i)((Нужен|нужен|надо|ищу|есть|кто).*(врач|доктор|лечит|лекарь))",
             "<font style=\"background-color:#ff6666; color:#ffffff\">\\0</font>"},
            {"Нужен найм", "Нужен найм", "(?i)((Нужен|надо|ищу|есть).*(найм|наём))", kBlueMark},
            {"Куплю бегемота", "Куплю бегемота", "(?i)(куплю.*емота)", kBlueMark},
            {"Цепь исцеления", "Цепь исцеления",
             "(?i)(<font class=.*>(.+)<\\/font>.*<SPAN>(.+)<\\/SPAN>.*<font color=.*>.*"
             "(Вы создали цепь исцеления для &quot;(.+)&quot;).*<\\/font>)",
             kBlueMark},
        };
        std::vector<Example> out;
        for (const Row& row : rows) {
            Example ex;
            ex.entry = row.entry;
            ex.rule.Name = ToCp(row.name);
            // Every example is a replace rule whose result wraps the whole match (\0) in a link or
            // a coloured span.
            ex.rule.Type = FLASHITEM::kReplace;
            ex.rule.Pattern = ToCp(row.pattern);
            ex.rule.Result = ToCp(row.result);
            out.push_back(std::move(ex));
        }
        return out;
    }();
    return examples;
}

std::string CFlashList::FormattingBarText(bool bold, bool italic, bool underline, uint32_t rgb) {
    char colour[8];
    // Only the low 24 bits are printed, as six hex digits: 0x12FFCC00 gives "FFCC00". The buffer
    // fits six digits and the terminator.
    std::snprintf(colour, sizeof colour, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    std::string t = "<font style=\"";
    if (bold) t += "font-weight: bold; ";
    if (italic) t += "font-style: italic; ";
    t += "background-color: #";
    t += colour;
    t += "; ";
    t += "color: #000000; ";
    t += "\">\\0</font>";
    // Underline is added as <u> around the whole span, not as a style inside it.
    if (underline) t = "<u>" + t + "</u>";
    return t;
}

CFlashList::TestOutcome CFlashList::TestPattern(std::string_view utf8Pattern,
                                                std::string_view utf8Text) {
    TestOutcome out;
    CRegex::CompileError err;
    std::unique_ptr<CRegex> rx = CRegex::Compile(utf8Pattern, &err);
    if (!rx) {
        // The player counts letters, not bytes: both the message and the selection use them.
        std::size_t chars = 0;
        // The compiler's byte offset is turned into a letter count, e.g. byte 4 after "аб" becomes
        // 2.
        for (std::size_t i = 0; i < err.offset && i < utf8Pattern.size(); ++i)
            if ((static_cast<unsigned char>(utf8Pattern[i]) & 0xC0) != 0x80) ++chars;
        out.text = err.message + " at offset " + std::to_string(chars);
        out.errorOffset = chars;
        return out;
    }
    out.compiled = true;
    // The memo may hold text that is not valid UTF-8 only through a bug of the caller;
    // round-trip it through the codec so the matcher never sees invalid input.
    std::string subject = Cp1251::ToUtf8(Cp1251::FromUtf8(utf8Text));
    int rc = rx->Search(subject);
    // No match and a match error both read as not found.
    if (rc <= 0) {
        out.text = "Не обнаружено";
        return out;
    }
    out.text = "Найдено:\r\n";
    // Each filled group slot is listed as "\i: text"; groups that took no part are skipped.
    // Offsets are byte offsets into the UTF-8 subject, which the output uses directly.
    for (int i = 0; i < rx->SlotsFilled(); ++i) {
        long s = rx->Start(i), e = rx->End(i);
        if (s < 0 || e < 0) continue;
        out.text += '\\';
        out.text += std::to_string(i);
        out.text += ": ";
        out.text.append(subject, static_cast<std::size_t>(s), static_cast<std::size_t>(e - s));
        out.text += "\r\n";
        out.text += "------------------------------------------\r\n";
    }
    return out;
}

CFlashList::TestOutcome CFlashList::RunTestButton(std::string_view utf8Pattern,
                                                  std::string_view utf8Text) {
    // Shows the outcome in a warning box and also returns it, so the caller can select the error
    // offset.
    TestOutcome out = TestPattern(utf8Pattern, utf8Text);
    ShowWarning(out.text);
    return out;
}

}  // namespace qv
