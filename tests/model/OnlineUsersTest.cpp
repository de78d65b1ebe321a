/*
 * Tests parsing, sorting, filtering and rendering of the online list, which the game sends as a
 * block of top.frames['activeusers'].wu(...) calls. COnlineUsers parses each call into an
 * ONLINEPERS entry. With sorting enabled it orders the entries by the ranked COnlineOrder rules,
 * keeps that order, renders the calls again without the entries the filter drops, and fills the
 * quoted names list. With sorting off it returns the block unchanged. The last tests feed texts
 * full of quotes, backslashes and script tags, then check the rendering by parsing it again and by
 * running it in Node.
 */
#include "model/COnlineCalls.h"
#include "model/COnlineFilter.h"
#include "model/COnlineOrder.h"
#include "model/COnlineUsers.h"

#include "core/Cp1251.h"
#include "core/MessageBoxes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using qv::COnlineCalls;
using qv::COnlineFilter;
using qv::COnlineOrder;
using qv::COnlineUsers;
using qv::OnlineFilter;
using qv::OnlineSortRule;
using qv::ONLINEPERS;

namespace {

// Converts UTF-8 test text to the CP1251 form the entries hold, for comparing with parsed Login
// and Klan.
std::string W(const char* utf8) { return qv::Cp1251::FromUtf8(utf8); }

// One wu call as the game writes it (UTF-8 texts).
std::string Call(const std::string& num0, const std::string& login, const std::string& id, const std::string& align,
                 const std::string& klan, const std::string& level, const std::string& travma = "0",
                 const std::string& last = "1") {
    // Arguments 0 to 5 are number, login, id, align, clan and level, and 7 is the injury. The rest
    // is fixed filler, except the last argument, which the caller gives; argument 15 is written
    // unquoted.
    return "top.frames['activeusers'].wu(" + num0 + ",'" + login + "'," + id + ",'" + align + "','" + klan + "','" +
           level + "','0','" + travma + "','1','att',0,0,'t12',0,'t14',x15,'t16'," + last + ");\n";
}

// Sets only the fields the order and filter tests look at; texts pass through W as parsed ones
// would.
ONLINEPERS Person(const char* login, float align, const char* klan, int level, int travma = 1) {
    ONLINEPERS e;
    e.Login = W(login);
    e.Align = align;
    e.Klan = W(klan);
    e.Level = static_cast<uint8_t>(level);
    e.Travma = static_cast<uint8_t>(travma);
    return e;
}

OnlineSortRule Rule(OnlineSortRule::Kind kind, bool ascending = true) {
    OnlineSortRule r;
    r.kind = kind;
    r.ascending = ascending;
    return r;
}

}  // namespace

TEST(OnlineUsers, ParsesEveryCallInPageOrderAndRendersTheSameValues) {
    const std::string block = Call("1", "Вася", "12345", "1.50", "Стражи", "10", "") +
                              Call("2", "Bob", "7", "3,01", "", "8") + Call("03", "Ann", "4294967295", "7", "K", "21");
    COnlineUsers online;
    online.SetSortRules({});
    online.SetSortEnabled(false);
    EXPECT_EQ(online.ParseCalls(block), block);  // sorting off: the block as it was
    ASSERT_EQ(online.Count(), 3u);
    const ONLINEPERS a = *online.Entry(0);
    EXPECT_EQ(a.Num0, 1);
    EXPECT_EQ(a.Login, W("Вася"));
    EXPECT_EQ(a.Id, 12345u);
    // Align accepts '1.50' here, and for Bob also '3,01' with a comma as the decimal mark.
    EXPECT_FLOAT_EQ(a.Align, 1.5f);
    EXPECT_EQ(a.Klan, W("Стражи"));
    EXPECT_EQ(a.Level, 10);
    EXPECT_EQ(a.Travma, 0);  // empty argument
    EXPECT_EQ(a.City, 1);
    EXPECT_EQ(a.Att, "att");
    EXPECT_EQ(a.Text12, "t12");
    EXPECT_EQ(a.Text14, "t14");
    EXPECT_EQ(a.Text15, "x15");
    EXPECT_EQ(a.Text16, "t16");
    EXPECT_EQ(a.Text17, "");  // the last argument has no comma after it
    EXPECT_FLOAT_EQ(online.Entry(1)->Align, 3.01f);
    EXPECT_EQ(online.Entry(2)->Id, 4294967295u);
    EXPECT_FALSE(online.Entry(3).has_value());
    EXPECT_EQ(online.NamesList(), "");  // only a render builds it

    online.SetSortEnabled(true);
    const std::string rendered = online.ParseCalls(block);
    // The rendering writes the number with two digits and align in its shortest decimal form. An
    // empty injury comes out as '0', argument 15 is quoted and the last argument is written as 0.
    EXPECT_EQ(rendered,
              "top.frames['activeusers'].wu(01,'Вася',12345,'1.5','Стражи','10','0','0','1','att',0,0,'t12',0,'t14','x15','t16',0);\n"
              "top.frames['activeusers'].wu(02,'Bob',7,'3.01','','8','0','0','1','att',0,0,'t12',0,'t14','x15','t16',0);\n"
              "top.frames['activeusers'].wu(03,'Ann',4294967295,'7','K','21','0','0','1','att',0,0,'t12',0,'t14','x15','t16',0);\n");
    // The logins are listed in rendered order, each in double quotes, separated by commas.
    EXPECT_EQ(online.NamesList(), W("\"Вася\",\"Bob\",\"Ann\""));
}

TEST(OnlineUsers, UnreadableNumberWarnsAndGoesOn) {
    qv::MessageBoxCapture boxes;
    COnlineUsers online;
    online.SetSortEnabled(false);
    // Bob's id '7x' and level 'ten' are unreadable; so is Ann's align 'abc', but it raises no box.
    online.ParseCalls(Call("1", "Bob", "7x", "1", "K", "ten") + Call("2", "Ann", "8", "abc", "K", "5"));
    ASSERT_EQ(online.Count(), 2u);
    EXPECT_EQ(online.Entry(0)->Id, 0u);
    EXPECT_EQ(online.Entry(0)->Level, 0);
    EXPECT_EQ(online.Entry(0)->City, 1);  // later arguments still read
    EXPECT_FLOAT_EQ(online.Entry(1)->Align, 0);  // not a number: 0, no box
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    // Each box gives the argument's position and its raw text: 2 is the id and 5 the level.
    EXPECT_EQ(boxes.Boxes()[0].text, "ВНИМАНИЕ!!!\r\n2:7x");
    EXPECT_EQ(boxes.Boxes()[1].text, "ВНИМАНИЕ!!!\r\n5:ten");
}

TEST(OnlineUsers, NumbersAreTruncatedToTheFieldWidth) {
    COnlineUsers online;
    online.SetSortEnabled(false);
    online.ParseCalls(Call("300", "Bob", "1", "1", "K", "257"));
    EXPECT_EQ(online.Entry(0)->Num0, 44);  // 300 & 0xFF
    // Level 257 is cut the same way: 257 & 0xFF is 1.
    EXPECT_EQ(online.Entry(0)->Level, 1);
}

TEST(OnlineUsers, CallWithoutCloseEndsTheParse) {
    qv::MessageBoxCapture boxes;  // the broken calls have unreadable numbers
    COnlineUsers online;
    online.SetSortEnabled(false);
    // C's call ends in ')' with no ';', so neither B nor C has a ');' after it.
    online.ParseCalls(Call("1", "A", "1", "1", "K", "1") + "top.frames['activeusers'].wu(2,'B',2" +
                      "top.frames['activeusers'].wu(3,'C',3,'1','K','1','0','0','1','a',0,0,'',0,'',x,'',0)");
    ASSERT_EQ(online.Count(), 1u);  // B has no ");" after it: the parse ends, A stays
    EXPECT_EQ(online.Entry(0)->Login, "A");

    // A call missing its ");" runs on to the next one's: one entry for both, then on.
    online.ParseCalls("top.frames['activeusers'].wu(2,'B',2" + Call("3", "C", "3", "1", "K", "1") +
                      Call("4", "D", "4", "1", "K", "1"));
    ASSERT_EQ(online.Count(), 2u);
    EXPECT_EQ(online.Entry(0)->Login, "B");
    // C's own wu call was swallowed into B's entry, so the next entry is D.
    EXPECT_EQ(online.Entry(1)->Login, "D");
}

TEST(OnlineUsers, TextThatIsNotUtf8IsKeptByteForByte) {
    // Login and clan are passed already in CP1251, which is not UTF-8; the entry and the output
    // keep those bytes.
    const std::string block = Call("1", W("Вася"), "1", "1", W("Клан"), "1");
    COnlineUsers online;
    online.SetSortRules({});
    const std::string out = online.ParseCalls(block);
    EXPECT_EQ(online.Entry(0)->Login, W("Вася"));
    EXPECT_NE(out.find(W("'Вася'")), std::string::npos);
}

TEST(OnlineUsers, CompareEntriesByRankedRules) {
    using K = OnlineSortRule::Kind;
    const ONLINEPERS a = Person("bob", 1, "Клан", 5), b = Person("Ann", 2, "клан", 9), c = Person("Cid", 2, "Z", 9);
    // Clan first: same clan (case-insensitive) decides "equal"; the level is not consulted.
    EXPECT_EQ(COnlineOrder::CompareEntries(a, b, {Rule(K::Clan), Rule(K::Level)}), 0);
    // Level then name.
    const std::vector<OnlineSortRule> levelName = {Rule(K::Level), Rule(K::Name)};
    EXPECT_LT(COnlineOrder::CompareEntries(a, b, levelName), 0);
    EXPECT_LT(COnlineOrder::CompareEntries(b, c, levelName), 0);  // 9 = 9, then "ann" < "cid"
    // Reversing only the name rule reverses the tie-break between b and c.
    EXPECT_GT(COnlineOrder::CompareEntries(b, c, {Rule(K::Level), Rule(K::Name, false)}), 0);
    EXPECT_GT(COnlineOrder::CompareEntries(a, b, {Rule(K::Align, false)}), 0);  // descending
    // b and c share align 2, and an empty rule list makes any two entries compare equal.
    EXPECT_EQ(COnlineOrder::CompareEntries(b, c, {Rule(K::Align)}), 0);
    EXPECT_EQ(COnlineOrder::CompareEntries(a, b, {}), 0);
    EXPECT_LT(COnlineOrder::CompareEntries(Person("Боб", 0, "", 0), Person("вася", 0, "", 0), {Rule(K::Name)}), 0);
}

TEST(OnlineUsers, RulesFromTheSettingsNode) {
    pugi::xml_document doc;
    doc.load_string(
        "<OnlineList>"
        "<item caption='По имени' enabled='True' order='1' position='1'/>"
        "<item caption='По клану' enabled='False' order='1' position='0'/>"
        "<item caption='По уровню' enabled='True' order='0' position='0'/>"
        "<item caption='По склонности' enabled='True' order='1'/>"  // no position: never used
        "</OnlineList>");
    // Only enabled items with a position count. Position N gives the rule ranked N, and order='0'
    // means descending. So По уровню at 0 becomes a descending level rule, По имени at 1 an
    // ascending name rule, and the disabled clan item is skipped.
    const auto rules = COnlineOrder::RulesFromNode(doc.child("OnlineList"));
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].kind, OnlineSortRule::Kind::Level);
    EXPECT_FALSE(rules[0].ascending);
    EXPECT_EQ(rules[1].kind, OnlineSortRule::Kind::Name);
    EXPECT_TRUE(rules[1].ascending);

    // Ranks are looked for only below the number of enabled children.
    doc.load_string("<OnlineList><item caption='По имени' enabled='True' order='1' position='3'/>"
                    "<item caption='Прочее' enabled='True' order='1' position='0'/></OnlineList>");
    // Two enabled items mean only ranks 0 and 1 are looked for. Position 3 is never reached, and
    // the item at 0 gives no rule, so the list is empty.
    EXPECT_TRUE(COnlineOrder::RulesFromNode(doc.child("OnlineList")).empty());
}

TEST(OnlineUsers, RenderSortsFiltersAndNamesEveryone) {
    using K = OnlineSortRule::Kind;
    COnlineUsers online;
    online.SetSortEnabled(true);
    // Level descending, then name ascending: a and b share level 9, so a comes first, then b, then
    // c at level 5.
    online.SetSortRules({Rule(K::Level, false), Rule(K::Name)});
    OnlineFilter f;
    f.FilterEnabled = true;
    f.FilterAlign = -1;
    // Injury filter 1 drops entries whose injury is 0. The -1 in the other fields leaves align and
    // level unchecked.
    f.FilterTravma = 1;
    f.FilterMinLevel = -1;
    f.FilterMaxLevel = -1;
    online.SetFilter(f);
    const std::string out = online.ParseCalls(Call("1", "c", "1", "1", "K", "5", "1") +
                                              Call("2", "b", "2", "1", "K", "9", "0") +
                                              Call("3", "a", "3", "1", "K", "9", "2"));
    EXPECT_EQ(online.NamesList(), "\"a\",\"b\",\"c\"");  // sorted; the filtered-out b named too
    // With the filter on, the block opens with a spisok assignment showing a notice, before any wu
    // call.
    EXPECT_EQ(out.rfind("top.frames['activeusers'].spisok = '<font size=\"-2\"><b>Фильтр включен</b></font><br />';\n", 0),
              0u);
    EXPECT_NE(out.find("wu(03,'a'"), std::string::npos);
    EXPECT_EQ(out.find("'b'"), std::string::npos);  // injury filter drops Travma 0
    // a precedes c in the output, following the sort rather than the input order.
    EXPECT_LT(out.find("wu(03,'a'"), out.find("wu(01,'c'"));
    EXPECT_EQ(online.Entry(0)->Login, "a");  // the kept list is the sorted one
}

TEST(OnlineUsers, FilterCategoriesAndLevels) {
    struct Case { int category; float align; bool pass; };
    // As these cases show: category 1 takes align from 1 up to below 2; 2 only exactly 7; 3 from 3
    // up to below 4; 4 everything outside that range; 6 exactly 2; 5 passes 50 but not 5.
    // Categories 0, -1 and 7 pass anything.
    const Case cases[] = {
        {1, 1, true}, {1, 1.5f, true}, {1, 1.99f, true}, {1, 2, false}, {1, 0.5f, false},
        {2, 7, true}, {2, 7.5f, false},
        {3, 3, true}, {3, 3.99f, true}, {3, 4, false}, {3, 2.99f, false},
        {4, 3, false}, {4, 3.99f, false}, {4, 2.99f, true}, {4, 4, true},
        {5, 50, true}, {5, 5, false}, {6, 2, true}, {6, 2.1f, false},
        {0, 99, true}, {-1, 99, true}, {7, 99, true},
    };
    for (const auto& c : cases) {
        OnlineFilter f;
        f.FilterEnabled = true;
        f.FilterAlign = c.category;
        f.FilterMinLevel = f.FilterMaxLevel = -1;
        EXPECT_EQ(COnlineFilter::PassesFilter(Person("x", c.align, "", 5), f), c.pass)
            << "category " << c.category << " align " << c.align;
        // A disabled filter passes the entry whatever the other settings say.
        f.FilterEnabled = false;
        EXPECT_TRUE(COnlineFilter::PassesFilter(Person("x", c.align, "", 5), f));
    }

    struct LevelCase { int min, max, level; bool pass; };
    // Both bounds are inclusive, and -1 leaves that side open.
    const LevelCase levels[] = {
        {0, 21, 22, false}, {0, 21, 21, true}, {0, 21, 0, true},
        {10, -1, 9, false}, {10, -1, 200, true}, {-1, 5, 6, false}, {-1, -1, 255, true},
    };
    for (const auto& c : levels) {
        OnlineFilter f;
        f.FilterEnabled = true;
        f.FilterAlign = -1;
        f.FilterMinLevel = c.min;
        f.FilterMaxLevel = c.max;
        EXPECT_EQ(COnlineFilter::PassesFilter(Person("x", 1, "", c.level), f), c.pass)
            << c.min << "-" << c.max << " level " << c.level;
    }
    OnlineFilter f;
    f.FilterEnabled = true;
    f.FilterMinLevel = f.FilterMaxLevel = -1;
    // Injury filter 1 drops an entry with injury 0 and keeps one with 3; -1 turns the check off.
    f.FilterTravma = 1;
    EXPECT_FALSE(COnlineFilter::PassesFilter(Person("x", 1, "", 1, 0), f));
    EXPECT_TRUE(COnlineFilter::PassesFilter(Person("x", 1, "", 1, 3), f));
    f.FilterTravma = -1;
    EXPECT_TRUE(COnlineFilter::PassesFilter(Person("x", 1, "", 1, 0), f));
}

TEST(OnlineUsers, LastArgumentStartingWithZeroRendersAsZero) {
    ONLINEPERS e = Person("x", 1.25f, "", 1);
    e.Text17 = "0abc";
    // A last text starting with '0' is written as the bare number 0, any other as a quoted string;
    // align 1.25 appears as '1.25'.
    EXPECT_NE(COnlineCalls::RenderEntry(e).find("'',0);\n"), std::string::npos);
    e.Text17 = "abc";
    EXPECT_NE(COnlineCalls::RenderEntry(e).find("'','abc');\n"), std::string::npos);
    EXPECT_NE(COnlineCalls::RenderEntry(e).find("'1.25'"), std::string::npos);
}

TEST(OnlineUsers, FilterDialogLevelsAndOk) {
    struct Case { const char* text; int low, high; };
    // low and high start at -6 and -7 so an untouched field shows. Surrounding spaces are ignored.
    // low is set only when the text before '-', or the whole text if there is no '-', is a whole
    // number. high is set only when low was and the text after '-' is a whole number too.
    const Case cases[] = {
        {"5-10", 5, 10}, {" 5-10 ", 5, 10}, {"5-x", 5, -7}, {"x-10", -6, -7}, {"12", 12, -7}, {"", -6, -7},
        {"5 -10", -6, -7},  // "5 " is not a whole number
    };
    for (const auto& c : cases) {
        int low = -6, high = -7;
        COnlineFilter::ReadFilterLevels(c.text, low, high);
        EXPECT_EQ(low, c.low) << c.text;
        EXPECT_EQ(high, c.high) << c.text;
    }

    qv::OnlineFilterDialog d;
    d.filterOn = true;
    d.injury = true;
    d.levels = true;
    d.levelText = "3-9";
    d.category = true;
    d.categoryIndex = 2;
    // Category index 2 becomes FilterAlign 3, the injury box gives FilterTravma 1, and the level
    // text 3-9 gives the bounds.
    OnlineFilter f = COnlineFilter::FilterFromDialog(d, OnlineFilter{}, 0, 21);
    EXPECT_TRUE(f.FilterEnabled);
    EXPECT_EQ(f.FilterAlign, 3);
    EXPECT_EQ(f.FilterTravma, 1);
    EXPECT_EQ(f.FilterMinLevel, 3);
    EXPECT_EQ(f.FilterMaxLevel, 9);
    d.levels = d.category = d.injury = false;
    f = COnlineFilter::FilterFromDialog(d, f, 0, 21);
    EXPECT_EQ(f.FilterAlign, -1);
    EXPECT_EQ(f.FilterTravma, -1);
    EXPECT_EQ(f.FilterMinLevel, -1);
    EXPECT_EQ(f.FilterMaxLevel, -1);
    // Turning the filter off only clears FilterEnabled: although category is now checked,
    // FilterAlign keeps the -1 from the previous call.
    d.filterOn = false;
    d.category = true;
    f = COnlineFilter::FilterFromDialog(d, f, 0, 21);
    EXPECT_FALSE(f.FilterEnabled);
    EXPECT_EQ(f.FilterAlign, -1);  // the rest stays
}

namespace {

// A text as the game writes it inside apostrophes: a correct JavaScript string literal.
std::string ServerEscaped(const std::string& utf8) {
    // Escapes backslash, both quotes, CR, LF and '/', so a name holding '</script>' reaches the
    // block as '<\/script>'.
    std::string out;
    for (char c : utf8) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\'': out += "\\'"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '/': out += "\\/"; break;
            default: out += c;
        }
    }
    return out;
}

std::string HostileName(std::mt19937& rng) {
    static const std::vector<std::string> pieces = {
        "'", "\"", "\\", ")", ";", ",", "(", "',", "');", "//", "<", ">", "</script>", "<!--", "\n", "\r",
        "alert(1)", " ", "\\u0041", "a", "Z", "7", "Ж", "ё", "Вася", "\\x41", "&amp;", "%27", "{", "}"};
    // Each name is 1 to 8 pieces picked at random, mixing quotes, call and script syntax,
    // escape-like text and Cyrillic, so one name can combine several.
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 8);
    std::string name;
    for (int i = length(rng); i > 0; --i) name += pieces[pick(rng)];
    return name;
}

// Two lowercase hex digits per byte, the same form as Node's Buffer hex output, so the script's
// printout compares as text.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace

TEST(OnlineUsers, EscapedQuotesInsideTextsDoNotEndTheArgumentOrTheCall) {
    COnlineUsers online;
    online.SetSortRules({});
    online.SetSortEnabled(true);
    // The apostrophe inside the name would end the argument, and the call with it, unless the
    // parser honours the backslash in front of it.
    const std::string name = "a',1);alert(1);//";
    online.ParseCalls(Call("1", ServerEscaped(name), "5", "1", ServerEscaped("K\"l\\an'"), "9") +
                      Call("2", "\\u0416\\x41\\n", "6", "1", "", "3"));
    ASSERT_EQ(online.Count(), 2u);
    EXPECT_EQ(online.Entry(0)->Login, name);
    EXPECT_EQ(online.Entry(0)->Id, 5u);
    EXPECT_EQ(online.Entry(0)->Klan, "K\"l\\an'");
    EXPECT_EQ(online.Entry(0)->Level, 9);
    EXPECT_EQ(online.Entry(1)->Login, W("ЖA\n"));
    const std::string rendered = online.RenderCalls();
    // The rendering escapes the apostrophe again, so the whole name stays one argument; decoded
    // letters are written out, while a line feed goes back to \n.
    EXPECT_NE(rendered.find("wu(01,'a\\',1);alert(1);//',5,"), std::string::npos) << rendered;
    EXPECT_NE(rendered.find("'K\\\"l\\\\an\\''"), std::string::npos) << rendered;
    EXPECT_NE(rendered.find("wu(02,'Ж" "A\\n',6,"), std::string::npos) << rendered;
}

TEST(OnlineUsers, HostileNamesRoundTripAndTheRenderedBlockIsValidScript) {
    // A fixed seed makes the 400 names the same on every run, so a failing index can be examined
    // again.
    std::mt19937 rng(14);
    std::vector<std::string> names;  // UTF-8, as the game sends them
    std::string block;
    for (int i = 0; i < 400; ++i) {
        names.push_back(HostileName(rng));
        // Each name goes in as both login and clan, escaped the way the game writes it. The id is
        // the loop index, so each entry can be matched back to its name.
        block += Call(std::to_string(i % 100), ServerEscaped(names.back()), std::to_string(i), "1",
                      ServerEscaped(names.back()), std::to_string(i % 30));
    }
    COnlineUsers online;
    online.SetSortRules({});
    online.SetSortEnabled(true);
    const std::string rendered = online.ParseCalls(block);
    ASSERT_EQ(online.Count(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(online.Entry(i)->Login, W(names[i].c_str())) << i;
        EXPECT_EQ(online.Entry(i)->Klan, W(names[i].c_str())) << i;
        EXPECT_EQ(online.Entry(i)->Id, i);
    }
    // Nothing in the rendering can end the page's script element or open a comment in it.
    EXPECT_EQ(rendered.find("</"), std::string::npos);
    EXPECT_EQ(rendered.find("<!--"), std::string::npos);
    // Parsed again, the rendering gives the same entries.
    COnlineUsers again;
    again.SetSortRules({});
    again.SetSortEnabled(true);
    // Parsing the rendering and rendering again gives the same text, so the rendering is stable
    // under a second pass.
    EXPECT_EQ(again.ParseCalls(rendered), rendered);
    ASSERT_EQ(again.Count(), names.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(again.Entry(i)->Login, online.Entry(i)->Login) << i;

    // A script engine runs the block and sees every call with the same texts.
    if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no script engine (node) to run the block";
    const std::string script = std::string(QV_BINARY_DIR) + "/online_hostile_names.js";
    {
        std::ofstream js(script, std::ios::binary);
        // The script replaces top.frames.activeusers.wu with a stub that collects each call's
        // arguments. It then prints argument 2, the id, followed by the UTF-8 bytes of arguments 1
        // and 4, login and clan, in hex, one line per call.
        js << "var calls=[];var top={frames:{activeusers:{wu:function(){calls.push(arguments);}}}};\n"
           << rendered
           << "calls.forEach(function(c){process.stdout.write(c[2]+' '+Buffer.from(c[1],'utf8').toString('hex')+' '+"
              "Buffer.from(c[4],'utf8').toString('hex')+'\\n');});\n";
    }
    // Node's error output is merged into the pipe, so a failed run shows its messages in the
    // pclose expectation.
    FILE* p = ::popen(("node '" + script + "' 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(::pclose(p), 0) << out;
    std::string expected;
    // The expected lines come from the UTF-8 names, not the CP1251 entries, so the script must
    // receive exactly the texts the game sent.
    for (size_t i = 0; i < names.size(); ++i) expected += std::to_string(i) + " " + Hex(names[i]) + " " + Hex(names[i]) + "\n";
    EXPECT_EQ(out, expected);
}
