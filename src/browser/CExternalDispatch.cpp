#include "browser/CExternalDispatch.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "browser/CDispObject.h"
#include "browser/COriginRules.h"
#include "browser/IExternalHost.h"
#include "browser/TShortInfo.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "model/GameSession.h"
#include "core/TQV.h"

namespace qv {

namespace {

using R = CExternalDispatch::Result;
using M = CExternalDispatch::Mode;

constexpr unsigned kClient = CExternalDispatch::kClient;
constexpr unsigned kStartPage = CExternalDispatch::kStartPage;
constexpr unsigned kGame = CExternalDispatch::kGame;
constexpr unsigned kOrder = CExternalDispatch::kOrder;
// The game's pages and the client's own: the calls of the game's frames, their rewrites and
// the windows that show the library's pages. Logging in and the stored secrets belong to the
// start page alone; the order's site gets the analyzer's calls of its page and nothing else.
constexpr unsigned kPages = kClient | kGame;

const std::vector<CExternalDispatch::Method> kMethods = {
    {"ShowSmiles", 10339, "", false, R::None, M::Handler, kPages},
    {"ShowSmilesF", 10340, "O", false, R::None, M::Handler, kPages},
    {"SetAutoAttacks", 10341, "II", true, R::None, M::Handler, kPages},
    {"AddToIgnore", 10343, "T", false, R::None, M::Handler, kPages},
    {"AddToContact", 10344, "T", false, R::None, M::Handler, kPages},
    {"UpdateOnline", 10345, "T", false, R::None, M::Handler, kPages},
    {"OnPrivate", 10346, "T", false, R::None, M::Handler, kPages},
    {"OnTo", 10347, "T", false, R::None, M::Handler, kPages},
    {"UpdateChatID", 10348, "I", false, R::None, M::Handler, kPages},
    {"getDodirozClientEnv", 10350, "T", false, R::Text, M::Host, kPages},
    {"getDSCharInfo", 10351, "T", false, R::Text, M::Host, kPages},
    {"getCharInfo", 10352, "T", false, R::Text, M::Host, kPages},
    {"SetDungeonPoint", 10353, "", false, R::None, M::Nothing, kPages},
    {"DangeonSetFloor", 10354, "", false, R::None, M::Nothing, kPages},
    {"DangeonGetItem", 10355, "", false, R::None, M::Nothing, kPages},
    {"QVShowDMap", 10356, "NN", false, R::Text, M::Host, kPages},
    {"MainFrameName", 10371, "", false, R::Text, M::Host, kPages},
    {"OnlineFrameName", 10372, "", false, R::Text, M::Host, kPages},
    {"RegisterOnDocumentComplete", 10373, "T", false, R::None, M::Handler, kPages},
    {"UnregisterOnDocumentComplete", 10374, "T", false, R::None, M::Handler, kPages},
    {"CheckPluginButton", 10375, "FI", false, R::None, M::Handler, kPages},
    {"ChangeMainLocation", 10376, "TA", false, R::None, M::Handler, kPages},
    {"AddEvent", 10377, "TF", false, R::None, M::Handler, kPages},
    {"SendChatMessage", 10378, "T", false, R::None, M::Handler, kPages},
    {"InBattle", 10379, "", false, R::Int, M::Host, kPages},
    {"inBattle", 10379, "", false, R::Int, M::Host, kPages},
    {"LoggedAs", 10380, "", false, R::Text, M::Host, kPages},
    {"BRBStatus", 10381, "", false, R::None, M::Nothing, kPages},
    {"OnlineLoginCount", 10382, "", false, R::Int, M::Host, kPages},
    {"GetOnlineLogin", 10383, "I", false, R::Object, M::Host, kPages},
    {"LoadPluginXML", 10384, "T", false, R::Object, M::Handler, kPages},
    {"SavePluginXML", 10385, "TO", false, R::None, M::Handler, kPages},
    {"GetShortInfo", 10386, "TT", false, R::None, M::Handler, kPages},
    {"LoginInfo", 10387, "", false, R::Object, M::Host, kPages},
    {"ChatParse", 10390, "TA", false, R::Text, M::HandlerText, kPages},
    {"ShowMenuEx", 10391, "OA", false, R::None, M::Handler, kPages},
    {"UpdateHP", 10392, "NNNN", true, R::None, M::Handler, kPages},
    {"UpdateMana", 10393, "NNNN", true, R::None, M::Handler, kPages},
    {"MakeLogin", 10394, "I", false, R::None, M::Handler, kStartPage},
    {"GetQVIndexContent", 10395, "", false, R::None, M::Handler, kStartPage},
    {"AddToChatBuffer", 10397, "T", false, R::None, M::Handler, kPages},
    {"QVMoveAllow", 10398, "", false, R::None, M::Handler, kPages},
    {"QVFillZaver", 10500, "", false, R::None, M::Handler, kPages},
    {"QVInfScript", 10501, "T", false, R::Text, M::HandlerText, kPages},
    {"QVGetEncItemContent", 10502, "T", false, R::Text, M::HandlerText, kPages},
    {"QVGetEncItemTitle", 10503, "T", false, R::Text, M::HandlerText, kPages},
    {"QVGetActiveContent", 10504, "", false, R::Text, M::HandlerText, kPages},
    {"QVFindRunes", 10505, "", false, R::None, M::Handler, kPages},
    {"SaveUserSettings", 10506, "TTA", false, R::None, M::Host, kPages},
    {"LoadUserSettings", 10507, "TT", false, R::Text, M::Host, kPages},
    {"UpdateBattle", 10600, "TTTTTT", true, R::None, M::Handler, kPages},
    {"UpdateSd4", 10601, "T", false, R::None, M::Handler, kPages},
    {"FindMults", 10602, "O", false, R::None, M::Host, kPages},
    {"BkLoadComplete", 10603, "T", false, R::None, M::Handler, kPages},
    {"GetClanChatList", 10604, "", false, R::None, M::Nothing, kPages},
    {"getPluginsConfig", 10605, "", false, R::Text, M::Host, kPages},
    {"UpdateUserInfo", 10606, "T", false, R::None, M::Handler, kClient},
    {"BattlesAnalyze", 10607, "TIFI", true, R::None, M::Handler, kClient | kOrder},
    {"BattlesStopAnalyze", 10608, "", false, R::None, M::Handler, kClient | kOrder},
    {"BattleAnalyzerSetLogin", 10609, "T", true, R::None, M::Handler, kClient | kGame | kOrder},
    {"QVReloadUsers", 10700, "", false, R::None, M::Handler, kClient},
};

bool ShortInfoReadyFlag = false;

// The integral value of a number argument, or nothing.
bool AsInt(const ExtValue& v, int& out) {
    if (v.type == ExtValue::Type::Int) {
        out = v.integer;
        return true;
    }
    if (v.type == ExtValue::Type::Double && std::isfinite(v.number) &&
        v.number == std::floor(v.number) && std::fabs(v.number) <= 2147483647.0) {
        out = static_cast<int>(v.number);
        return true;
    }
    return false;
}

// A variant type code of the argument, as the chat handler receives it.
int TypeCode(const ExtValue& v) {
    switch (v.type) {
        case ExtValue::Type::Undefined: return 0;
        case ExtValue::Type::Null: return 1;
        case ExtValue::Type::Int: return 3;
        case ExtValue::Type::Double: return 5;
        case ExtValue::Type::String: return 8;
        case ExtValue::Type::Object: return 9;
        case ExtValue::Type::Bool: return 11;
    }
    return 0;
}

std::string ShortestDecimal(double d) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

CExternalDispatch::CExternalDispatch(IExternalHost* host) : host_(host) {}

const std::vector<CExternalDispatch::Method>& CExternalDispatch::Methods() { return kMethods; }

const CExternalDispatch::Method* CExternalDispatch::Find(const std::string& name) {
    for (const auto& m : kMethods)
        if (name == m.name) return &m;
    return nullptr;
}

void CExternalDispatch::SetHandler(const std::string& name, ExtHandler handler) {
    const Method* m = Find(name);
    if (!m) return;
    if (handler)
        handlers_[m->dispid] = std::move(handler);
    else
        handlers_.erase(m->dispid);
}

bool CExternalDispatch::HasHandler(int dispid) const { return handlers_.count(dispid) != 0; }

CExternalDispatch::Trust CExternalDispatch::DeploymentTrust() {
    const Deployment& d = Hosts();
    Trust t;
    t.gameDomains = {d.Domain1(), d.Domain2()};
    t.orderDomains = {d.orderDomain};
    t.startHosts = {d.siteHost};
    return t;
}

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

std::vector<std::string> CExternalDispatch::NamesFor(Caller caller) {
    std::vector<std::string> names;
    for (const auto& m : kMethods)
        if (Answers(m, caller)) names.emplace_back(m.name);
    return names;
}

bool CExternalDispatch::ConvertArgs(const Method& m, const std::vector<ExtValue>& raw,
                                    std::vector<ExtValue>& out) const {
    const size_t need = std::char_traits<char>::length(m.args);
    if (raw.size() < need) return false;
    if (m.exact && raw.size() != need) return false;
    const bool lenientInts = m.dispid == 10341;  // SetAutoAttacks: a non-integer gives -1
    out.clear();
    for (size_t i = 0; i < need; ++i) {
        const ExtValue& v = raw[i];
        const bool first = i == 0;
        int n = 0;
        switch (m.args[i]) {
            case 'T':
                if (v.type == ExtValue::Type::String)
                    out.push_back(v);
                else if (first)
                    return false;
                else
                    out.push_back(ExtValue::Str(v.type == ExtValue::Type::Undefined ||
                                                        v.type == ExtValue::Type::Null ||
                                                        v.type == ExtValue::Type::Object
                                                    ? std::string()
                                                    : v.text));
                break;
            case 'I':
                if (AsInt(v, n))
                    out.push_back(ExtValue::Int(n));
                else if (first && !lenientInts)
                    return false;
                else
                    out.push_back(ExtValue::Int(-1));
                break;
            case 'N':
                if (v.IsNumber())
                    out.push_back(v);
                else if (first && m.dispid != 10356)  // QVShowDMap counts a non-number as -1
                    return false;
                else
                    out.push_back(ExtValue::Int(-1));
                break;
            case 'F':
                if (v.type == ExtValue::Type::Bool)
                    out.push_back(ExtValue::Int(v.flag ? -1 : 0));
                else if (AsInt(v, n))
                    out.push_back(ExtValue::Int(n));
                else if (first)
                    return false;
                else
                    out.push_back(ExtValue::Int(0));
                break;
            case 'O':
                if (v.type == ExtValue::Type::Object)
                    out.push_back(v);
                else if (first)
                    return false;
                else
                    out.push_back(ExtValue{});
                break;
            default:  // 'A'
                out.push_back(v);
                break;
        }
    }
    // Extra arguments go along unconverted.
    for (size_t i = need; i < raw.size(); ++i) out.push_back(raw[i]);
    return true;
}

bool CExternalDispatch::InvokeFrom(const std::string& callerAddress, const Trust& trust,
                                   const std::string& name, const std::vector<ExtValue>& args,
                                   ExtCall& call) {
    const Method* m = Find(name);
    if (!m || !Answers(*m, CallerOf(callerAddress, trust))) return false;
    return Invoke(name, args, call);
}

bool CExternalDispatch::Invoke(const std::string& name, const std::vector<ExtValue>& args,
                               ExtCall& call) {
    const Method* m = Find(name);
    if (!m) return false;
    call.dispid = m->dispid;
    call.name = m->name;
    call.result = ExtResult{};
    if (m->mode == Mode::Nothing) return true;
    if (!ConvertArgs(*m, args, call.args)) return true;  // ignored: success, no value

    if (m->mode == Mode::Host) {
        // A handler attached to a host method answers it instead (the plug-ins' calls).
        auto attached = handlers_.find(m->dispid);
        if (attached != handlers_.end())
            attached->second(call);
        else
            AnswerHost(*m, call);
        return true;
    }
    auto h = handlers_.find(m->dispid);
    if (m->dispid == 10390 && call.args.size() >= 2)  // ChatParse: the handler gets the type code
        call.args[1] = ExtValue::Int(TypeCode(args[1]));
    if (m->dispid == 10608) call.args = {ExtValue::Str(std::string())};
    if (m->mode == Mode::HandlerText) {
        call.text = call.args.empty() ? std::string() : call.args[0].text;
        if (h != handlers_.end()) h->second(call);
        call.result = ExtResult::Text(call.text);
        return true;
    }
    if (h != handlers_.end()) {
        h->second(call);
    } else if (m->dispid == 10500 && host_) {  // QVFillZaver without a handler
        call.scriptToRun = host_->CityLogSnippet();
    }
    return true;
}

void CExternalDispatch::AnswerHost(const Method& m, ExtCall& call) {
    const GameSession* session = host_ ? host_->Session() : nullptr;
    TQV* data = data_;
    const auto argText = [&](size_t i) { return i < call.args.size() ? call.args[i].text : std::string(); };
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
            call.result = ExtResult::Integer(static_cast<int16_t>(session ? session->inBattle : 0));
            break;
        case 10380:
            call.result = ExtResult::Text(session ? session->characterName : std::string());
            break;
        case 10382:
            call.result = ExtResult::Integer(static_cast<int16_t>(host_ ? host_->OnlineCount() : 0));
            break;
        case 10383: {
            CDispObject& bag = OnlineEntryObject();
            bag.Clear();
            OnlineEntryValues v;
            if (host_ && call.args[0].integer >= 0 && host_->OnlineEntry(call.args[0].integer, v))
                FillOnlineEntry(bag, v);
            call.result = ExtResult::Obj(&bag);
            break;
        }
        case 10387:
            if (ShortInfoReady()) call.result = ExtResult::Obj(&ShortInfoObject());
            break;
        case 10506:
            if (data) {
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
    const int width = floor.attribute("width").as_int();
    const int height = floor.attribute("height").as_int();
    std::string out = "<table border=0 cellspacing=0 cellpadding=0 class=qvdmTable>";
    char buf[64];
    for (int row = 0; row <= height; ++row) {
        out += "<tr>";
        if (row == 0) {
            out += "<td class=qvdmTitle>&nbsp;</td>";
            for (int j = 1; j <= width; ++j) {
                std::snprintf(buf, sizeof buf, "<td class=qvdmTitle>%c</td>", 'A' + width - j);
                out += buf;
            }
        } else {
            std::snprintf(buf, sizeof buf, "<td class=qvdmTitle>%d</td>", height + 1 - row);
            out += buf;
            for (int j = 1; j <= width; ++j) {
                std::snprintf(buf, sizeof buf, "x%dy%d", width - j, height - row);
                pugi::xml_node cell = floor.child(buf);
                if (!cell) {
                    out += "<td class=qvdmTd0>&nbsp;</td>";
                    continue;
                }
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

CDispObject& CExternalDispatch::OnlineEntryObject() {
    static CDispObject bag("online");
    return bag;
}

TShortInfo& CExternalDispatch::ShortInfoObject() {
    static TShortInfo info;
    return info;
}

void CExternalDispatch::SetShortInfoReady(bool ready) { ShortInfoReadyFlag = ready; }
bool CExternalDispatch::ShortInfoReady() { return ShortInfoReadyFlag; }

}  // namespace qv
