/*
 * Reads and edits battle templates kept as the element children of one XML section, and turns a
 * template into the body and address suffix of a battle request. Templates are addressed by their
 * position among element children, skipping text and comment nodes, so Element, Count and Captions
 * agree on indexes. Read and Write map BattleTemplate fields to attributes one for one.
 * BuildRequest reads a template and maps its stored list indexes to request values through T, W, L
 * and H. The static lists hold the texts for the editor's choices, and ControlsFor says which
 * choices a type uses.
 */
#include "battles/CBattleTemplates.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/Cp1251.h"
#include "core/MessageBoxes.h"

namespace qv {

namespace {

// Reuses an existing attribute, so writing a template again overwrites its values instead of
// adding duplicates.
pugi::xml_attribute Attr(pugi::xml_node e, const char* name) {
    pugi::xml_attribute a = e.attribute(name);
    return a ? a : e.append_attribute(name);
}

// A list index becomes its 1-based number, so index 0 gives "1". Indexes outside 0 to 4 give "".
std::string T(int index) { return index >= 0 && index <= 4 ? std::to_string(index + 1) : ""; }

std::string W(int index) {
    static const char* const seconds[] = {"300", "600", "900", "1200", "1800"};
    // Index 1 gives "600"; an out-of-range index gives "".
    return index >= 0 && index <= 4 ? seconds[index] : "";
}

// Any index below 7 is sent as its own number. Index 7, the last entry of OwnLevels' eight-entry
// list, and anything above give "99".
std::string L(int index) { return index < 7 ? std::to_string(index) : "99"; }

std::string H(int index) {
    switch (index) {
        case 0: return "0";
        case 1: return "3";
        case 2: return "6";
        // Indexes other than 0, 1 and 2 give the same value as index 1.
        default: return "3";
    }
}

// A form-body escape: plain letters and digits stay, the blank becomes "+", every other byte
// "%XX".
std::string FormEscape(const std::string& cp1251) {
    std::string out;
    for (unsigned char c : cp1251) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            char buf[4];
            // Every byte outside the ASCII letters and digits, including bytes above 0x7F, becomes
            // two hex digits; "a b&" becomes "a+b%26".
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace

CBattleTemplates::CBattleTemplates(pugi::xml_node section) : section_(section) {}

// Counts only element children, so the n-th element is found even when text or comment nodes sit
// between them. A negative or too-large index gives an empty node.
pugi::xml_node CBattleTemplates::Element(int index) const {
    if (index < 0) return {};
    int k = 0;
    for (pugi::xml_node e = section_.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        if (k++ == index) return e;
    }
    return {};
}

int CBattleTemplates::Count() const {
    int n = 0;
    for (pugi::xml_node e = section_.first_child(); e; e = e.next_sibling())
        if (e.type() == pugi::node_element) ++n;
    return n;
}

std::vector<std::string> CBattleTemplates::Captions() const {
    std::vector<std::string> out;
    for (pugi::xml_node e = section_.first_child(); e; e = e.next_sibling())
        if (e.type() == pugi::node_element) out.push_back(e.attribute("caption").as_string());
    return out;
}

BattleTemplate CBattleTemplates::Read(pugi::xml_node e) {
    BattleTemplate t;
    t.caption = e.attribute("caption").as_string();
    t.type = e.attribute("type").as_int();
    t.startTime = e.attribute("startTime").as_int();
    t.TimeOut = e.attribute("TimeOut").as_int();
    t.myTeamLevel = e.attribute("myTeamLevel").as_int();
    t.myTeamCount = e.attribute("myTeamCount").as_int();
    t.TeamLevel = e.attribute("TeamLevel").as_int();
    t.TeamCount = e.attribute("TeamCount").as_int();
    t.comment = e.attribute("comment").as_string();
    t.Kulak = e.attribute("Kulak").as_bool();
    t.Travma = e.attribute("Travma").as_bool();
    t.DeathDamage = e.attribute("Death-Damage").as_bool();
    t.Invisible = e.attribute("Invisible").as_bool();
    t.nLogin = e.attribute("nLogin").as_int();
    return t;
}

void CBattleTemplates::Write(pugi::xml_node e, const BattleTemplate& t) {
    Attr(e, "caption") = t.caption.c_str();
    Attr(e, "type") = t.type;
    Attr(e, "startTime") = t.startTime;
    Attr(e, "TimeOut") = t.TimeOut;
    Attr(e, "myTeamLevel") = t.myTeamLevel;
    Attr(e, "myTeamCount") = t.myTeamCount;
    Attr(e, "TeamLevel") = t.TeamLevel;
    Attr(e, "TeamCount") = t.TeamCount;
    Attr(e, "comment") = t.comment.c_str();
    // Written as "true" or "false", which as_bool in Read reads back.
    Attr(e, "Kulak") = t.Kulak ? "true" : "false";
    Attr(e, "Travma") = t.Travma ? "true" : "false";
    Attr(e, "Death-Damage") = t.DeathDamage ? "true" : "false";
    Attr(e, "Invisible") = t.Invisible ? "true" : "false";
    Attr(e, "nLogin") = t.nLogin;
}

bool CBattleTemplates::Select(int index, BattleTemplate& out) {
    pugi::xml_node e = Element(index);
    if (!e) return false;
    // A template without nLogin has the attribute written as 0 on selection, so the element itself
    // changes when it is read.
    if (!e.attribute("nLogin")) e.append_attribute("nLogin") = 0;
    out = Read(e);
    return true;
}

int CBattleTemplates::Add(const BattleTemplate& t) {
    // The new element is appended last among the elements, so its index is the count taken before
    // the append.
    int index = Count();
    Write(section_.append_child("item"), t);
    return index;
}

bool CBattleTemplates::Save(int index, const BattleTemplate& t) {
    pugi::xml_node e = Element(index);
    if (!e) return false;
    Write(e, t);
    return true;
}

bool CBattleTemplates::Remove(int index) {
    pugi::xml_node e = Element(index);
    // False when the index finds no element or the removal fails.
    return e && section_.remove_child(e);
}

bool CBattleTemplates::ParseCount(const std::string& text, int& value) {
    const char* b = text.c_str();
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(b, &end, 10);
    // Rejects text with no leading number, values that overflow long, and values outside the
    // 32-bit range. Leading blanks are already skipped by strtol.
    if (end == b || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0') return false;
    value = static_cast<int>(v);
    return true;
}

BattleRequest CBattleTemplates::BuildRequest(int n, const std::string& session) const {
    pugi::xml_node e = Element(n);
    // A missing template, a contract template (after the warning) and an unknown type all give an
    // empty request.
    if (!e) return {};
    const BattleTemplate t = Read(e);
    // Converted once and reused on every call.
    static const std::string applyPhrase = Cp1251::FromUtf8("Подать заявку");
    static const std::string groupPhrase = Cp1251::FromUtf8("Начнем месилово! :)");
    // The comment is the player's free text: escaped, so that "&", "+" or "%" in it stay text.
    const std::string comment = FormEscape(Cp1251::FromUtf8(t.comment));
    BattleRequest r;
    switch (t.type) {
        case BattleTemplate::kPhysical:
            r.body = "level=fiz&my_id=" + session + "&open=" + applyPhrase;
            r.suffix = "?level=fiz";
            break;
        case BattleTemplate::kContract:
            ShowWarning("Not worked yet...");
            break;
        case BattleTemplate::kGroup:
            // For example, TimeOut 2 sends "3" and startTime 1 sends "600". An out-of-range index
            // sends an empty value.
            r.body = "level=group&my_id=" + session + "&timeout=" + T(t.TimeOut) +
                     "&startime=" + W(t.startTime) + "&nlogin1=" + std::to_string(t.myTeamCount) +
                     "&levellogin1=" + L(t.myTeamLevel) +
                     "&nlogin2=" + std::to_string(t.TeamCount) + "&levellogin2=" + L(t.TeamLevel);
            if (t.Kulak) r.body += "&k=1";
            if (t.Travma) r.body += "&travma=on";
            if (t.DeathDamage) r.body += "&mut_clever=on";
            r.body += "&cmt=" + comment + "&open=" + groupPhrase;
            r.suffix = "?level=group";
            break;
        case BattleTemplate::kChaotic:
            r.body = "level=haos&my_id=" + session + "&startime2=" + W(t.startTime) +
                     "&timeout=" + T(t.TimeOut) + "&levellogin1=" + H(t.myTeamLevel) +
                     "&k=" + std::to_string(t.Kulak ? 1 : 0);
            if (t.nLogin != 0) r.body += "&nlogin=" + std::to_string(t.nLogin);
            if (t.Travma) r.body += "&travma=on";
            if (t.DeathDamage) r.body += "&mut_clever=on";
            if (t.Invisible) r.body += "&mut_hidden=on";
            // Here the apply phrase goes through FormEscape, and the comment is always sent, even
            // when it is empty.
            r.body += "&open=" + FormEscape(applyPhrase) + "&cmt=" + comment + "&all=0";
            r.suffix = "?level=haos";
            break;
        default:
            break;
    }
    return r;
}

TemplateControls CBattleTemplates::ControlsFor(int type) {
    TemplateControls c;
    switch (type) {
        case BattleTemplate::kContract:
            // Contract and group templates use the same set of controls.
            c.start = c.timeOut = c.ownLevel = c.opponentLevel = true;
            c.ownCount = c.opponentCount = c.comment = true;
            c.kulak = c.travma = c.deathDamage = true;
            break;
        case BattleTemplate::kGroup:
            c.start = c.timeOut = c.ownLevel = c.opponentLevel = true;
            c.ownCount = c.opponentCount = c.comment = true;
            c.kulak = c.travma = c.deathDamage = true;
            break;
        case BattleTemplate::kChaotic:
            // Chaotic templates use a fighter count instead of team counts and opponent level, and
            // add the invisible option.
            c.start = c.timeOut = c.ownLevel = c.fighters = c.comment = true;
            c.kulak = c.travma = c.deathDamage = c.invisible = true;
            break;
        default:
            break;
    }
    return c;
}

const std::vector<std::string>& CBattleTemplates::TypeNames() {
    static const std::vector<std::string> v = {"Физический", "Договорной", "Групповой",
                                               "Хаотический"};
    return v;
}

const std::vector<std::string>& CBattleTemplates::StartTimes() {
    static const std::vector<std::string> v = {"5 минут", "10 минут", "15 минут", "20 минут",
                                               "30 минут"};
    return v;
}

const std::vector<std::string>& CBattleTemplates::TimeOuts() {
    static const std::vector<std::string> v = {"1 минута", "2 минуты", "3 минуты", "4 минуты",
                                               "5 минут"};
    return v;
}

const std::vector<std::string>& CBattleTemplates::OpponentLevels() {
    static const std::vector<std::string> v = {
        "любой уровень", "только моего и ниже уровня", "только ниже моего уровня",
        "только моего уровня", "не старше меня более чем на уровень",
        "не младше меня более чем на уровень", "мой уровень +/- 1"};
    return v;
}

const std::vector<std::string>& CBattleTemplates::OwnLevels(int type) {
    // The opponent levels plus one more entry, built once on first use.
    static const std::vector<std::string> eight = [] {
        std::vector<std::string> v = OpponentLevels();
        v.push_back("мой клан");
        return v;
    }();
    static const std::vector<std::string> three = {"любой", "только моего уровня",
                                                   "мой уровень +/- 1"};
    // Chaotic templates get the three-entry list; every other type gets the eight-entry one.
    return type == BattleTemplate::kChaotic ? three : eight;
}

const std::vector<std::string>& CBattleTemplates::FighterCounts() {
    static const std::vector<std::string> v = {"Без ограничений", "20 бойцов", "40 бойцов"};
    return v;
}

}  // namespace qv
