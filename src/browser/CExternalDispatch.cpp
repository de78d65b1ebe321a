/*
 * Resolves page calls to the `external` object by name through one fixed method table, then
 * answers each call by its mode: it is ignored, handed to a handler bound for that identifier, or
 * answered here from the host, the session and the data module. InvokeFrom first turns the calling
 * origin into a caller bit with CallerOf and refuses names whose row lacks that bit, then follows
 * the same path as Invoke. Handlers sit in handlers_, keyed by identifier, and come from Bind
 * (typed, through Attach) or SetHandler (raw arguments). The online-entry bag, the short-info
 * object and its ready flag are statics shared by every dispatcher.
 */
#include "browser/CExternalDispatch.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

#include "browser/CDispObject.h"
#include "browser/COriginRules.h"
#include "browser/IExternalHost.h"
#include "browser/TShortInfo.h"
#include "core/Log.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "model/GameSession.h"
#include "core/TQV.h"

namespace qv {

namespace {

using R = CExternalDispatch::Result;
using M = CExternalDispatch::Mode;

// Plain unsigned copies of the caller bits, so the table rows can combine them with |.
constexpr unsigned kClient = CExternalDispatch::kClient;
constexpr unsigned kStartPage = CExternalDispatch::kStartPage;
constexpr unsigned kGame = CExternalDispatch::kGame;
constexpr unsigned kOrder = CExternalDispatch::kOrder;
// The game's pages and the client's own: the calls of the game's frames, their rewrites and
// the windows that show the library's pages. Logging in and the stored secrets belong to the
// start page alone; the order's site gets the analyzer's calls of its page and nothing else.
constexpr unsigned kPages = kClient | kGame;

// Each row gives the name, identifier, exact flag, result kind, mode and caller bits. Handlers are
// keyed by identifier, so "InBattle" and "inBattle" (both 10379) share one handler and one answer.
const std::vector<CExternalDispatch::Method> kMethods = {
    {"ShowSmiles", 10339, false, R::None, M::Handler, kPages},
    {"ShowSmilesF", 10340, false, R::None, M::Handler, kPages},
    {"SetAutoAttacks", 10341, true, R::None, M::Handler, kPages},
    {"AddToIgnore", 10343, false, R::None, M::Handler, kPages},
    {"AddToContact", 10344, false, R::None, M::Handler, kPages},
    {"UpdateOnline", 10345, false, R::None, M::Handler, kPages},
    {"OnPrivate", 10346, false, R::None, M::Handler, kPages},
    {"OnTo", 10347, false, R::None, M::Handler, kPages},
    {"UpdateChatID", 10348, false, R::None, M::Handler, kPages},
    {"getDodirozClientEnv", 10350, false, R::Text, M::Host, kPages},
    {"getDSCharInfo", 10351, false, R::Text, M::Host, kPages},
    {"getCharInfo", 10352, false, R::Text, M::Host, kPages},
    {"SetDungeonPoint", 10353, false, R::None, M::Nothing, kPages},
    {"DangeonSetFloor", 10354, false, R::None, M::Nothing, kPages},
    {"DangeonGetItem", 10355, false, R::None, M::Nothing, kPages},
    {"QVShowDMap", 10356, false, R::Text, M::Host, kPages},
    {"MainFrameName", 10371, false, R::Text, M::Host, kPages},
    {"OnlineFrameName", 10372, false, R::Text, M::Host, kPages},
    {"RegisterOnDocumentComplete", 10373, false, R::None, M::Handler, kPages},
    {"UnregisterOnDocumentComplete", 10374, false, R::None, M::Handler, kPages},
    {"CheckPluginButton", 10375, false, R::None, M::Handler, kPages},
    {"ChangeMainLocation", 10376, false, R::None, M::Handler, kPages},
    {"AddEvent", 10377, false, R::None, M::Handler, kPages},
    {"SendChatMessage", 10378, false, R::None, M::Handler, kPages},
    {"InBattle", 10379, false, R::Int, M::Host, kPages},
    {"inBattle", 10379, false, R::Int, M::Host, kPages},
    {"LoggedAs", 10380, false, R::Text, M::Host, kPages},
    {"BRBStatus", 10381, false, R::None, M::Nothing, kPages},
    {"OnlineLoginCount", 10382, false, R::Int, M::Host, kPages},
    {"GetOnlineLogin", 10383, false, R::Object, M::Host, kPages},
    {"LoadPluginXML", 10384, false, R::Object, M::Handler, kPages},
    {"SavePluginXML", 10385, false, R::None, M::Handler, kPages},
    {"GetShortInfo", 10386, false, R::None, M::Handler, kPages},
    {"LoginInfo", 10387, false, R::Object, M::Host, kPages},
    {"ChatParse", 10390, false, R::Text, M::HandlerText, kPages},
    {"ShowMenuEx", 10391, false, R::None, M::Handler, kPages},
    {"UpdateHP", 10392, true, R::None, M::Handler, kPages},
    {"UpdateMana", 10393, true, R::None, M::Handler, kPages},
    {"MakeLogin", 10394, false, R::None, M::Handler, kStartPage},
    {"GetQVIndexContent", 10395, false, R::None, M::Handler, kStartPage},
    {"AddToChatBuffer", 10397, false, R::None, M::Handler, kPages},
    {"QVMoveAllow", 10398, false, R::None, M::Handler, kPages},
    {"QVFillZaver", 10500, false, R::None, M::Handler, kPages},
    {"QVInfScript", 10501, false, R::Text, M::HandlerText, kPages},
    {"QVGetEncItemContent", 10502, false, R::Text, M::HandlerText, kPages},
    {"QVGetEncItemTitle", 10503, false, R::Text, M::HandlerText, kPages},
    {"QVGetActiveContent", 10504, false, R::Text, M::HandlerText, kPages},
    {"QVFindRunes", 10505, false, R::None, M::Handler, kPages},
    {"SaveUserSettings", 10506, false, R::None, M::Host, kPages},
    {"LoadUserSettings", 10507, false, R::Text, M::Host, kPages},
    {"UpdateBattle", 10600, true, R::None, M::Handler, kPages},
    {"UpdateSd4", 10601, false, R::None, M::Handler, kPages},
    {"FindMults", 10602, false, R::None, M::Host, kPages},
    {"BkLoadComplete", 10603, false, R::None, M::Handler, kPages},
    {"GetClanChatList", 10604, false, R::None, M::Nothing, kPages},
    {"getPluginsConfig", 10605, false, R::Text, M::Host, kPages},
    {"UpdateUserInfo", 10606, false, R::None, M::Handler, kClient},
    {"BattlesAnalyze", 10607, true, R::None, M::Handler, kClient | kOrder},
    {"BattlesStopAnalyze", 10608, false, R::None, M::Handler, kClient | kOrder},
    {"BattleAnalyzerSetLogin", 10609, true, R::None, M::Handler, kClient | kGame | kOrder},
    {"QVReloadUsers", 10700, false, R::None, M::Handler, kClient},
};

// Program-wide rather than per dispatcher. SetShortInfoReady writes it, and LoginInfo (10387)
// answers only while it is true.
bool ShortInfoReadyFlag = false;

// The arguments of the answers given here (host methods and text methods without a handler),
// converted as a handler's parameters of these types would be.
const std::map<int, CPageCallBinder::Bound>& AnswerArgs() {
    using B = CPageCallBinder;
    using Text = std::string;
    // Built once on first use. Invoke consults it only when no handler is bound. A method with no
    // entry here answers nothing, and a converter that refuses the arguments also leaves the
    // answer empty.
    static const std::map<int, B::Bound> args = {
        {10350, B::Normalize<Text>()},                       // getDodirozClientEnv(key)
        {10351, B::Normalize<Text>()},                       // getDSCharInfo(name)
        {10352, B::Normalize<Text>()},                       // getCharInfo(name)
        {10356, B::Normalize<OrMinusOne<double>, double>()}, // QVShowDMap(dungeon, floor)
        {10371, B::Normalize<>()},                           // MainFrameName()
        {10372, B::Normalize<>()},                           // OnlineFrameName()
        {10379, B::Normalize<>()},                           // InBattle()
        {10380, B::Normalize<>()},                           // LoggedAs()
        {10382, B::Normalize<>()},                           // OnlineLoginCount()
        {10383, B::Normalize<int>()},                        // GetOnlineLogin(index)
        {10387, B::Normalize<>()},                           // LoginInfo()
        {10390, B::Normalize<Text, ArgTypeCode>()},          // ChatParse(line, kind)
        {10501, B::Normalize<Text>()},                       // QVInfScript(text)
        {10502, B::Normalize<Text>()},                       // QVGetEncItemContent(name)
        {10503, B::Normalize<Text>()},                       // QVGetEncItemTitle(name)
        {10504, B::Normalize<>()},                           // QVGetActiveContent()
        {10506, B::Normalize<Text, Text, ExtValue>()},       // SaveUserSettings(section, key, value)
        {10507, B::Normalize<Text, Text>()},                 // LoadUserSettings(section, key)
        {10602, B::Normalize<ExtObject>()},                  // FindMults(names)
        {10605, B::Normalize<>()},                           // getPluginsConfig()
    };
    return args;
}

// std::to_chars without a format writes the shortest text that reads back as the same double, so
// 1.5 gives "1.5" and 2.0 gives "2". No double needs anywhere near 64 characters.
std::string ShortestDecimal(double d) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

// Folds only the ASCII letters A to Z. Cp1251 bytes above 127 pass through unchanged, which is
// enough for host names.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// host may be null. Every use of host_ below checks it and falls back to an empty or zero answer.
CExternalDispatch::CExternalDispatch(IExternalHost* host) : host_(host) {}

const std::vector<CExternalDispatch::Method>& CExternalDispatch::Methods() { return kMethods; }

// Linear scan in table order. The comparison is exact, so a name that differs only in letter case
// finds no row unless the table lists that spelling too.
const CExternalDispatch::Method* CExternalDispatch::Find(const std::string& name) {
    for (const auto& m : kMethods)
        if (name == m.name) return &m;
    return nullptr;
}

// Binding again replaces the earlier handler for that identifier. So does a handler set through
// SetHandler, because both write the same map.
bool CExternalDispatch::Attach(const std::string& name, CPageCallBinder::Answer answer,
                               CPageCallBinder::Bound bound) {
    using A = CPageCallBinder::Answer;
    const Method* m = Find(name);
    if (!m) {
        LogError(LogCategory::Browser, "page call " + name + " bound, but there is no such call");
        return false;
    }
    // An Object result maps to Any, because the binder has no separate object answer. A handler
    // whose answer is Any is accepted for every result kind.
    const A wanted = m->result == Result::Text ? A::Text : m->result == Result::Int ? A::Int
                   : m->result == Result::None ? A::None : A::Any;
    if (answer != wanted && answer != A::Any) {
        LogError(LogCategory::Browser, "page call " + name + " bound to a handler of another answer");
        return false;
    }
    handlers_[m->dispid] = std::move(bound);
    return true;
}

// Erasing by identifier also removes the handler from every other name that shares it.
void CExternalDispatch::Unbind(const std::string& name) {
    if (const Method* m = Find(name)) handlers_.erase(m->dispid);
}

// Unlike Attach, an unknown name is ignored without a log line.
void CExternalDispatch::SetHandler(const std::string& name, ExtHandler handler) {
    const Method* m = Find(name);
    if (!m) return;
    if (!handler) {
        handlers_.erase(m->dispid);
        return;
    }
    const bool text = m->mode == Mode::HandlerText;
    // The wrapper ignores the exact flag and always reports acceptance, so a raw handler is never
    // refused over its arguments. For a text method, the handler reads and edits call.text, and
    // whatever it leaves there becomes the text answer.
    handlers_[m->dispid] = [handler = std::move(handler), text](const std::vector<ExtValue>& args, bool,
                                                                 ExtCall& call) {
        call.args = args;
        if (text) call.text = !args.empty() && args[0].type == ExtValue::Type::String ? args[0].text : std::string();
        handler(call);
        if (text) call.result = ExtResult::Text(call.text);
        return true;
    };
}

bool CExternalDispatch::HasHandler(int dispid) const { return handlers_.count(dispid) != 0; }

// One domain list entry each for the deployment's two game domains, plus its order domain and home
// host. Empty values are skipped later by CallerOf.
CExternalDispatch::Trust CExternalDispatch::DeploymentTrust() {
    const Deployment& d = Hosts();
    Trust t;
    t.gameDomains = {d.Domain1(), d.Domain2()};
    t.orderDomains = {d.orderDomain};
    t.startHosts = {d.siteHost};
    return t;
}

// The order of checks decides overlaps. The client address comes first, then exact start hosts,
// then game domains, then order domains. A host that lies under both a game domain and an order
// domain is treated as a game page.
CExternalDispatch::Caller CExternalDispatch::CallerOf(const std::string& origin, const Trust& trust) {
    if (COriginRules::IsClientAddress(origin)) return kClient;
    const std::string host = COriginRules::WebHost(origin);
    if (host.empty()) return kUnknown;
    for (const auto& h : trust.startHosts)
        if (!h.empty() && host == LowerAscii(h)) return kStartPage;
    // A page of a domain is on a host below it ("." + domain), as the game's hosts are.
    const auto below = [&host](const std::vector<std::string>& domains) {
        for (const auto& d : domains)
            if (!d.empty() && EndsWith(host, "." + LowerAscii(d))) return true;
        return false;
    };
    if (below(trust.gameDomains)) return kGame;
    if (below(trust.orderDomains)) return kOrder;
    return kUnknown;
}

// Uses the same Answers test as InvokeFrom, so the list a page sees matches exactly what it may
// call.
std::vector<std::string> CExternalDispatch::NamesFor(Caller caller) {
    std::vector<std::string> names;
    for (const auto& m : kMethods)
        if (Answers(m, caller)) names.emplace_back(m.name);
    return names;
}

// An unknown name and a refused caller both return false, so a page cannot tell a forbidden method
// from one that does not exist.
bool CExternalDispatch::InvokeFrom(const std::string& callerAddress, const Trust& trust,
                                   const std::string& name, const std::vector<ExtValue>& args,
                                   ExtCall& call) {
    const Method* m = Find(name);
    if (!m || !Answers(*m, CallerOf(callerAddress, trust))) return false;
    return Invoke(name, args, call);
}

// Returns false only for an unknown name. Every known method returns true, even when it yields no
// value, and the result is reset first so an earlier answer never leaks into this one.
bool CExternalDispatch::Invoke(const std::string& name, const std::vector<ExtValue>& args,
                               ExtCall& call) {
    const Method* m = Find(name);
    if (!m) return false;
    call.dispid = m->dispid;
    call.name = m->name;
    call.result = ExtResult{};
    if (m->mode == Mode::Nothing) return true;
    // A bound handler answers (a call whose arguments it refuses is ignored: success, no
    // value); on a host method it answers instead of the object (the plug-ins' calls).
    const bool text = m->mode == Mode::HandlerText;
    auto h = handlers_.find(m->dispid);
    if (h != handlers_.end()) {
        // call.text is copied from the answer only when the handler accepted the arguments. A
        // refused call keeps the empty result set above.
        if (h->second(args, m->exact, call) && text) call.text = call.result.text;
        return true;
    }
    // A Handler method with no bound handler does nothing, except that QVFillZaver (10500) still
    // asks the host for a script for the page to run.
    if (m->mode == Mode::Handler) {
        if (m->dispid == 10500 && host_) call.scriptToRun = host_->CityLogSnippet();  // QVFillZaver
        return true;
    }
    auto given = AnswerArgs().find(m->dispid);
    // The converter puts the normalized arguments in call.args, and the code below reads them from
    // there rather than from args.
    if (given == AnswerArgs().end() || !given->second(args, m->exact, call)) return true;
    if (text) {
        // A HandlerText method with no handler echoes its first converted argument:
        // QVInfScript("abc") answers "abc".
        call.text = call.args.empty() ? std::string() : call.args[0].text;
        call.result = ExtResult::Text(call.text);
    } else
        AnswerHost(*m, call);
    return true;
}

// Without a session or a data module, the session- and data-based answers fall back to empty text
// or 0.
void CExternalDispatch::AnswerHost(const Method& m, ExtCall& call) {
    const GameSession* session = host_ ? host_->Session() : nullptr;
    TQV* data = data_;
    const auto argText = [&](size_t i) { return i < call.args.size() ? call.args[i].text : std::string(); };
    // A number argument becomes an int: integers as given, and finite doubles below 2e9 in
    // magnitude rounded by lround (2.5 gives 3, -2.5 gives -3). Anything else gives -1, which
    // DungeonMap treats as no map.
    const auto argNumber = [&](size_t i) -> int {
        if (i >= call.args.size()) return -1;
        const ExtValue& v = call.args[i];
        if (v.type == ExtValue::Type::Int) return v.integer;
        if (v.type == ExtValue::Type::Double && std::isfinite(v.number) && std::fabs(v.number) < 2e9)
            return static_cast<int>(std::lround(v.number));
        return -1;
    };
    switch (m.dispid) {
        case 10350:
            call.result = ExtResult::Text(ClientEnvPath(argText(0), Hosts().imageHost));
            break;
        case 10351:
        case 10352:
            // Both getters use one host call, with 0 selecting getDSCharInfo and 1 selecting
            // getCharInfo.
            call.result = ExtResult::Text(host_ ? host_->CharInfo(argText(0), m.dispid == 10351 ? 0 : 1)
                                                : std::string());
            break;
        case 10356:
            call.result = ExtResult::Text(
                data ? DungeonMap(data->dungeonDocument.root, argNumber(0), argNumber(1)) : std::string());
            break;
        case 10371:
            call.result = ExtResult::Text(session ? session->mainFrameName : std::string());
            break;
        case 10372:
            call.result = ExtResult::Text("activeusers");
            break;
        case 10379:
            // The answer is narrowed to int16_t, so the page receives a 16-bit integer.
            call.result = ExtResult::Integer(static_cast<int16_t>(session ? session->inBattle : 0));
            break;
        case 10380:
            call.result = ExtResult::Text(session ? session->characterName : std::string());
            break;
        case 10382:
            call.result = ExtResult::Integer(static_cast<int16_t>(host_ ? host_->OnlineCount() : 0));
            break;
        case 10383: {
            // One shared bag, cleared on each call. An index with no entry, or a negative index,
            // answers an empty object rather than the previous login. Every answer points at the
            // same object, so a later call refills what an earlier answer returned.
            CDispObject& bag = OnlineEntryObject();
            bag.Clear();
            OnlineEntryValues v;
            if (host_ && call.args[0].integer >= 0 && host_->OnlineEntry(call.args[0].integer, v))
                FillOnlineEntry(bag, v);
            call.result = ExtResult::Obj(&bag);
            break;
        }
        case 10387:
            // Until the ready flag is set, LoginInfo answers no value instead of a half-filled
            // object.
            if (ShortInfoReady()) call.result = ExtResult::Obj(&ShortInfoObject());
            break;
        case 10506:
            if (data) {
                // An object, undefined or null value is stored as an empty string. Any other kind
                // is stored as its text form.
                const ExtValue& v = call.args[2];
                std::string value = v.text;
                if (v.type == ExtValue::Type::Object || v.type == ExtValue::Type::Undefined ||
                    v.type == ExtValue::Type::Null)
                    value.clear();
                data->SetUserValue(argText(0), argText(1), value);
            }
            break;
        case 10507:
            call.result = ExtResult::Text(data ? data->GetUserValue(argText(0), argText(1)) : std::string());
            break;
        case 10602:
            // Only queues the names for the host. The page gets no value back.
            if (host_) host_->QueueMults(call.args[0].items);
            break;
        case 10605:
            call.result = ExtResult::Text(host_ ? host_->PluginsConfig() : std::string());
            break;
        default:
            break;
    }
}

std::string CExternalDispatch::ClientEnvPath(const std::string& key, const std::string& imageHost) {
    static const std::vector<std::pair<std::string, std::string>> kPaths = {
        {"BaseImgPath", "/i/"},
        {"ItemImgPath", "/i/items/"},
        {"CharImgPath", "/i/chars/"},
        {"ClanImgPath", "/i/klan/"},
        {"ZodiacImgPath", "/i/zodiac/"},
        {"BrandImgPath", "/i/city/brand/"},
        {"HpMeterGreenImg", "/i/misc/bk_life_green.gif"},
        {"ManaMeterImg", "/i/misc/bk_life_beg_33.gif"},
    };
    if (key == "HereItemImgPath") return "/images/";
    for (const auto& [k, path] : kPaths)
        if (key == k) return "http://" + imageHost + path;
    return "http://" + imageHost + "/i/";
}

// d and f count only element children, skipping text and comment nodes. An index past the end, a
// negative index or a null root answers empty text.
std::string CExternalDispatch::DungeonMap(pugi::xml_node root, int d, int f) {
    if (!root || d < 0 || f < 0) return {};
    pugi::xml_node dungeon;
    int i = 0;
    for (pugi::xml_node n : root.children()) {
        if (n.type() != pugi::node_element) continue;
        if (i++ == d) {
            dungeon = n;
            break;
        }
    }
    if (!dungeon) return {};
    pugi::xml_node floor;
    i = 0;
    for (pugi::xml_node n : dungeon.children()) {
        if (n.type() != pugi::node_element) continue;
        if (i++ == f) {
            floor = n;
            break;
        }
    }
    if (!floor) return {};
    // A missing attribute reads as 0. With width 0 and height 0, the table holds only the header
    // row and its corner cell.
    const int width = floor.attribute("width").as_int();
    const int height = floor.attribute("height").as_int();
    std::string out = "<table border=0 cellspacing=0 cellpadding=0 class=qvdmTable>";
    char buf[64];
    for (int row = 0; row <= height; ++row) {
        out += "<tr>";
        if (row == 0) {
            out += "<td class=qvdmTitle>&nbsp;</td>";
            for (int j = 1; j <= width; ++j) {
                // Column letters run backwards: with width 3, j = 1 to 3 gives 'A'+2, 'A'+1, 'A',
                // so the header reads C B A.
                std::snprintf(buf, sizeof buf, "<td class=qvdmTitle>%c</td>", 'A' + width - j);
                out += buf;
            }
        } else {
            // Row labels count down as well: with height 2, rows 1 and 2 are labeled "2" and "1".
            std::snprintf(buf, sizeof buf, "<td class=qvdmTitle>%d</td>", height + 1 - row);
            out += buf;
            for (int j = 1; j <= width; ++j) {
                // The cell name uses zero-based coordinates counted from the far corner: with
                // width 3 and height 2, the top-left cell is x2y1 and the bottom-right is x0y0.
                std::snprintf(buf, sizeof buf, "x%dy%d", width - j, height - row);
                pugi::xml_node cell = floor.child(buf);
                if (!cell) {
                    out += "<td class=qvdmTd0>&nbsp;</td>";
                    continue;
                }
                // A set bit removes that wall: 0x100 removes the left line, 0x10 the top, 0x1 the
                // right and 0x1000 the bottom. A cell without a border attribute reads 0 and gets
                // all four lines.
                const auto border = static_cast<uint16_t>(cell.attribute("border").as_int());
                std::string walls;
                if (!(border & 0x100)) walls += "border-left:1px solid #666666;";
                if (!(border & 0x10)) walls += "border-top:1px solid #666666;";
                if (!(border & 0x1)) walls += "border-right:1px solid #666666;";
                if (!(border & 0x1000)) walls += "border-bottom:1px solid #666666;";
                out += "<td class=qvdmTd1 style=\"" + walls + "\"";
                if (pugi::xml_attribute caption = cell.attribute("caption"))
                    // The document holds UTF-8; the answer is game text (Windows-1251).
                    out += " title=\"" + Cp1251::FromUtf8(caption.value()) + "\"";
                out += ">&nbsp;</td>";
            }
        }
        out += "</tr>";
    }
    out += "</table>";
    return out;
}

// Entries are added in a fixed order, so their identifiers are fixed too: Login 10340, Id 10341
// and so on up to Att 10348. Align goes through ShortestDecimal, so 1.5 reads "1.5" rather than
// std::to_string's "1.500000".
void CExternalDispatch::FillOnlineEntry(CDispObject& bag, const OnlineEntryValues& v) {
    bag.Clear();
    bag.Add("Login", v.login);
    bag.Add("Id", std::to_string(v.id));
    bag.Add("Align", ShortestDecimal(v.align));
    bag.Add("Klan", v.klan);
    bag.Add("Level", std::to_string(v.level));
    bag.Add("Sleep", std::to_string(v.sleep));
    bag.Add("Travma", std::to_string(v.travma));
    bag.Add("City", std::to_string(v.city));
    bag.Add("Att", v.att);
}

// A function-local static, created on first use and shared by every dispatcher. The identity
// "online" lets the bridge keep handing the page this one object.
CDispObject& CExternalDispatch::OnlineEntryObject() {
    static CDispObject bag("online");
    return bag;
}

// The same single instance for every dispatcher and every LoginInfo answer. It is filled
// elsewhere, before SetShortInfoReady(true).
TShortInfo& CExternalDispatch::ShortInfoObject() {
    static TShortInfo info;
    return info;
}

// Writes the namespace-scope flag, so readiness is shared by all dispatchers rather than held per
// window.
void CExternalDispatch::SetShortInfoReady(bool ready) { ShortInfoReadyFlag = ready; }
bool CExternalDispatch::ShortInfoReady() { return ShortInfoReadyFlag; }

}  // namespace qv
