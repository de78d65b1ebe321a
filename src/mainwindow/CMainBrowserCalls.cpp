/*
 * Connects the named calls that a browser page's script makes through its external object to the
 * program's parts. Attach binds each name to a handler in the login handler, chat, session, status
 * or window registry. AttachMain adds one call for the main browser only. The class is also the
 * external host, answering the online list, character info and city queries. Fetches that answer
 * later hold a weak pointer to alive_, so an answer that arrives after this object is gone does
 * nothing.
 */
#include "mainwindow/CMainBrowserCalls.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "battles/CBattleDiary.h"
#include "browser/CExternalDispatch.h"
#include "browser/TShortInfo.h"
#include "browser/TWBrowser.h"
#include "chat/CChatHandler.h"
#include "core/TMyRegistry.h"
#include "mainwindow/CFrameStatus.h"
#include "mainwindow/CLoginHandler.h"
#include "mainwindow/CProgramObjects.h"
#include "model/CBKUser.h"
#include "model/COnlineUsers.h"
#include "model/GameSession.h"
#include "core/TQV.h"
#include "qt/CQtMainThreadPoster.h"
#include "transfers/TransferUtils.h"
#include "windows/IFrame.h"
#include "windows/WindowRegistry.h"
#include "windows/battles/BattleAnalyzerCalls.h"
#include "windows/characters/COtherNicknames.h"
#include "windows/settings/CPluginBridge.h"

namespace qv {

CMainBrowserCalls::CMainBrowserCalls(Parts parts) : p_(std::move(parts)) {}

// The callbacks test expiry of the weak pointer, which happens when the shared alive_ member is
// destroyed with this object.
CMainBrowserCalls::~CMainBrowserCalls() { *alive_ = false; }

// The host and the data are set before the bindings, so the first bound call already finds both in
// place.
void CMainBrowserCalls::Attach(TWBrowser& browser) {
    browser.External().SetHost(this);
    browser.External().SetData(&p_.objects.Data());
    CExternalDispatch& ext = browser.External();
    CProgramObjects& objects = p_.objects;
    TMyRegistry& settings = p_.settings;
    GameSession& session = objects.Session();
    using Text = const std::string&;
    ext.Bind("GetQVIndexContent", [this] { p_.login.StartPageContent(); });
    ext.Bind("MakeLogin", [this](int account) { p_.login.LoginWithAccount(account); });
    ext.Bind("BkLoadComplete", [this](Text name) { p_.login.CharacterEntered(name); });
    ext.Bind("ChatParse", [&objects](Text line, ArgTypeCode) { return objects.Chat()->ChatParse(line); });
    ext.Bind("SendChatMessage", [&objects](Text text) { objects.Chat()->SendChatMessage(text); });
    ext.Bind("AddEvent", [&objects](Text text, IntOrFlag flag) { objects.Chat()->AddEvent(text, flag.value); });
    ext.Bind("AddToContact", [&objects](Text name) { objects.Chat()->AddToContact(name); });
    ext.Bind("AddToIgnore", [&objects](Text name) { objects.Chat()->AddToIgnore(name); });
    ext.Bind("OnPrivate", [this](Text name) { p_.frame.AddToPrivate(name); });
    ext.Bind("QVGetActiveContent", [&objects] { return objects.Chat()->QVGetActiveContent(); });
    ext.Bind("QVFindRunes", [this] { p_.objects.Chat()->FindRunes(p_.objects.Online()->NamesList()); });
    ext.Bind("AddToChatBuffer", [](Text text) {
        // The sent-messages window keeps the text (it is created hidden when needed).
        if (text.empty()) return;
        WindowArgs args{{"text", text}};
        Windows().Open("TBufFrm", args);
    });
    ext.Bind("ShowMenuEx", [&objects](const ExtObject& e, const ExtValue& /*extra*/) {
        ChatMenuEvent event;
        event.tagName = e.Field("tagName");
        event.innerHtml = e.Field("innerHTML");
        event.chatText = e.Field("chat");
        event.screenX = std::atoi(e.Field("screenX").c_str());
        event.screenY = std::atoi(e.Field("screenY").c_str());
        objects.Chat()->ShowMenuEx(event);
    });
    ext.Bind("ChangeMainLocation", [this](Text address, const ExtValue& /*target*/) { p_.frame.OpenAddress(address, 0); });
    // An empty location is ignored, so the last known location stays in the status bar.
    ext.Bind("UpdateOnline", [this, &session](Text location) {
        if (location.empty()) return;
        session.locationText = location;
        p_.status.Refresh();
    });
    // sd4 is replaced only by a non-empty, different value.
    ext.Bind("UpdateSd4", [&session](Text v) {
        if (!v.empty() && v != session.sd4) session.sd4 = v;
    });
    ext.Bind("UpdateHP", [this, &session](double hp, double maxHp, double arg3, double arg4) {
        session.UpdateHp(hp, maxHp, arg3, arg4);
        p_.status.UpdateCharacter();
    });
    ext.Bind("UpdateMana", [this, &session](double mana, double maxMana, double arg3, double arg4) {
        session.UpdateMana(mana, maxMana, arg3, arg4);
        p_.status.UpdateCharacter();
    });
    ext.Bind("GetShortInfo", [this](Text login, Text function) { GetShortInfo(login, function); });
    ext.Bind("UpdateBattle", [this](std::string a, std::string b, std::string c, std::string d, std::string e,
                                    std::string f) { UpdateBattle({a, b, c, d, e, f}); });
    // A count that is not a whole number is -1 (no zone), also the first.
    ext.Bind("SetAutoAttacks", [this](OrMinusOne<int> attacks, int blocks) { SetAutoAttacks(attacks.value, blocks); });
    CPluginBridge::Attach(ext, settings);
    AttachBattleAnalyzerCalls(ext);
}

// Only for the main browser; Attach gives every browser the common calls.
void CMainBrowserCalls::AttachMain(TWBrowser& browser) {
    // The game's page says through QVMoveAllow when the character may move on; the navigator
    // follows its route on it.
    browser.External().Bind("QVMoveAllow", [] {
        // Existing does not create the navigator, so a page reporting that the character may move
        // never opens a navigator the player did not open.
        if (!Windows().Existing("TnavFrm")) return;  // never opened: no route to follow
        WindowArgs args{{"move", "1"}};
        Windows().Open("TnavFrm", args);
    });
}

// ---- external host ------------------------------------------------------------------------

int CMainBrowserCalls::OnlineCount() { return static_cast<int>(p_.objects.Online()->Count()); }

// A negative index is rejected before the cast to size_t, where -1 would turn into a huge index
// instead of a refusal.
bool CMainBrowserCalls::OnlineEntry(int index, OnlineEntryValues& out) {
    if (index < 0) return false;
    const auto e = p_.objects.Online()->Entry(static_cast<size_t>(index));
    if (!e) return false;
    out.login = e->Login;
    out.id = static_cast<int>(e->Id);
    out.align = e->Align;
    out.klan = e->Klan;
    out.level = e->Level;
    out.sleep = e->Sleep;
    out.travma = e->Travma;
    out.city = e->City;
    out.att = e->Att;
    return true;
}

// getDSCharInfo answers the passport form, getCharInfo the raw short info (a synchronous
// fetch; the user interface keeps running while it waits).
std::string CMainBrowserCalls::CharInfo(const std::string& name, int form) {
    // form 1 gives the passport form, any other value the raw short info.
    return CBKUser::LoadInfoText(name, form == 1);
}

std::string CMainBrowserCalls::CityLogSnippet() {
    return TransferUtils::BuildCityButtons(p_.objects.Data().commonDocument.root.child("cities"));
}

void CMainBrowserCalls::QueueMults(const std::vector<std::string>& names) {
    // Without an active browser the names are dropped.
    if (TWBrowser* browser = p_.activeBrowser()) COtherNicknames::Start(*browser, names, CQtMainThreadPoster::Instance());
}

// ---- the calls with more to do ---------------------------------------------------------------

void CMainBrowserCalls::GetShortInfo(const std::string& login, const std::string& function) {
    // The page names a function of its top window to call when the info is there; only a
    // plain name is accepted, so the page cannot hand over script.
    for (char ch : function)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$' || ch == '.')) return;
    // The fetch answers later; the weak pointer lets an answer that comes after this object is
    // destroyed be ignored.
    std::weak_ptr<bool> alive = alive_;
    IFrame& frame = p_.frame;
    CBKUser::FetchShortInfo(login, [alive, &frame, function](const std::string& text) {
        if (alive.expired() || text.empty()) return;
        CBKUser user;
        user.ParseInfo(text);
        ShortInfoValues v;
        v.login = user.Login;
        v.clan = user.Klan;
        v.align = user.Align;
        v.sex = user.Sex;
        v.sign = user.Zodiac;
        v.image = user.Image;
        v.level = user.Level;
        v.strength = user.Str;
        v.dexterity = user.Dex;
        v.intuition = user.Inst;
        v.endurance = user.Power;
        v.intellect = user.Intel;
        v.wisdom = user.Wis;
        // The shared short-info object is filled before it is marked ready, so the page function
        // called next reads complete values.
        CExternalDispatch::ShortInfoObject().Fill(v);
        CExternalDispatch::SetShortInfoReady(true);
        // function has passed the character check above, so only a plain dotted name is put into
        // the script.
        if (!function.empty()) frame.RunScript("top." + function + "();");
    });
}

const GameSession* CMainBrowserCalls::Session() { return &p_.objects.Session(); }

// t comes from the UpdateBattle binding with exactly six entries; t[3] is rewritten from HP lost
// to HP left.
void CMainBrowserCalls::UpdateBattle(std::vector<std::string> t) {
    if (!t[3].empty()) {
        char* end = nullptr;
        const double lost = std::strtod(t[3].c_str(), &end);
        // A text that does not parse counts as 0 lost. Example: hpShown 120.4 rounds to 120;
        // "35.7" is cut to 35, giving "85"; "abc" gives "120".
        const long value = (end && end != t[3].c_str()) ? static_cast<long>(lost) : 0;
        t[3] = std::to_string(std::lround(p_.objects.Session().hpShown) - value);
    }
    // On the disk when this returns: the diary's journal takes the change.
    p_.objects.Diary()->Record(t[0], t[1], t[2], t[3], t[4], t[5], p_.objects.Session().cityNumber);
    // The pet informer is refreshed when t[1] is empty or t[5] is anything but "-".
    if (t[1].empty() || t[5] != "-") p_.frame.RunScript("top.QV.PetInformer.Update();");
}

void CMainBrowserCalls::SetAutoAttacks(int attacks, int blocks) {
    int t[10];
    p_.settings.BuildThresholds(t);
    int z[5];
    // Five attack zones are drawn from the thresholds, whatever the attack count, so z is filled
    // before any part of it is used.
    for (int& v : z) v = p_.settings.PickAttackZone(t);
    if (p_.settings.guarant == 1) {
        // With guarant set, the second zone follows the first through this table: 0 gives 2, 1
        // gives 3, 2 gives 4, 3 gives 0, 4 gives 2. z[0] must be 0 to 4, since the table has five
        // entries.
        static const int kNext[5] = {2, 3, 4, 0, 2};
        z[1] = kNext[z[0]];
    }
    std::string script;
    // Both counts are capped at five. An attack count of -1, from a count that is not a whole
    // number, writes no attack zones.
    for (int i = 0; i < attacks && i < 5; ++i)
        script += "top.Battle.oBattle.arrAttack[" + std::to_string(i) + "]=" + std::to_string(z[i]) + ";";
    for (int j = 0; j < blocks && j < 5; ++j)
        script += "top.Battle.oBattle.arrDefend[" + std::to_string(j) + "]=" + std::to_string(p_.settings.PickBlockZone(t)) + ";";
    // Only one script runs, so all attack and block zones are set together.
    p_.frame.RunScript(script);
}

}  // namespace qv
