#include "mainwindow/CLoginHandler.h"

#include "core/CAccountStore.h"
#include "core/CCityStore.h"
#include "pages/PageEffectsApply.h"


#include "browser/CBrowserRules.h"
#include "browser/CLoginFill.h"
#include "browser/COriginRules.h"
#include "browser/TWBrowser.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CSelfCastGuard.h"
#include "model/GameSession.h"
#include "model/INoticeSink.h"
#include "model/ScriptText.h"
#include "pages/Cache.h"
#include "core/net/CCookieStore.h"
#include "core/net/HttpHelpers.h"
#include "core/net/HttpSession.h"
#include "pages/PageEffectsApply.h"
#include "pages/PageSnapshot.h"
#include "core/text/TextEscape.h"
#include "qt/CQtMainThreadPoster.h"
#include "transfers/CIFileThread.h"
#include "windows/IFrame.h"
#include "windows/WindowRegistry.h"

#include <QTimer>

namespace qv {

namespace {

QString U(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

}  // namespace

CLoginHandler::CLoginHandler(IFrame& frame, TMyRegistry& settings, GameSession& session, TQV& data)
    : frame_(frame), settings_(settings), session_(session), data_(data) {}


void CLoginHandler::StartPageContent() {
    const std::string version = CBrowserRules::VersionText(QV_VERSION_TEXT);
    if (TWBrowser* main = frame_.MainBrowser()) main->ExecScript(U("qvVersion.innerHTML=\"" + version + "\";"));
    StartPageLists();

    // The order site's login, when asked for (the answer is not used).
    if (settings_.AutoEnter && !settings_.Login.empty() && !settings_.Password.empty()) {
        const std::string body = TextEscape::EscapeUrl(Cp1251::FromUtf8("action=LOGIN&LOGIN=" + settings_.Login +
                                                                       "&PWD=" + settings_.Password));
        const std::string site = Hosts().orderSite;
        HttpHelpers::HttpPost(site, "/login.php", body, "http://" + site + "/");
    }

    // The version check: a plain answer without markup names a newer version.
    CIFileThread* check = CIFileThread::New(CQtMainThreadPoster::Instance());
    check->Url = "http://" + Hosts().siteHost + "/check.php?version=" + version;
    std::weak_ptr<bool> alive = alive_;
    check->OnTerminate = [alive](CIFileThread& t) {
        if (alive.expired() || t.ResultText.empty() || t.ResultText.find('<') != std::string::npos) return;
        // The new-version window takes it from here; without it a notice says it.
        WindowArgs args{{"version", Cp1251::ToUtf8(t.ResultText)},
                        {"url", "http://" + Hosts().siteHost + "/data/zerizavidu.exe"}};
        if (Windows().Has("TNewVersionForm")) Windows().Open("TNewVersionForm", args);
        else qv::ShowNotice("Доступна новая версия: " + Cp1251::ToUtf8(t.ResultText));
    };
    check->Start();
}

void CLoginHandler::StartPageLists() {
    // Logins come from the data file and from game pages: escaped for HTML inside a script
    // string so a name cannot add markup or script to the start page.
    std::string accounts;
    int i = 0;
    for (pugi::xml_node u : CAccountStore(data_.usersDocument).Accounts()) {
        const std::string login = Cp1251::FromUtf8(u.attribute("login").value());
        accounts += "<a href=\"javascript:external.MakeLogin(" + std::to_string(i) + ");\">" + HtmlEscape(login) + "</a>";
        ++i;
    }
    if (i == 0) accounts = "No Users!!!";
    frame_.RunScript("if(document.getElementById('qvApers'))qvApers.innerHTML='" + JsEscape(accounts) + "';");

    std::string cities;
    for (pugi::xml_node c : CCityStore(data_.commonDocument).Cities()) {
        if (c.type() != pugi::node_element || !c.attribute("pid")) continue;
        std::string caption = Cp1251::FromUtf8(c.attribute("caption").value());
        const size_t cut = caption.find(" City");
        if (cut != std::string::npos) caption = caption.substr(0, cut + 1);
        const std::string host = c.attribute("subHost").value();
        cities += "&nbsp;<a href=\"http://" + HtmlEscape(host) + "\">" + HtmlEscape(caption) + "</a>";
    }
    frame_.RunScript("if(document.getElementById('qvCities'))qvCities.innerHTML='" + JsEscape(cities) + "';");
}

void CLoginHandler::LoginWithAccount(int index) {
    if (index < 0) return;
    selectedAccount_ = index;
    std::string host = data_.HostOfCity(settings_.town);
    if (host.empty()) host = Hosts().capitalCityHost;
    const std::string start = "http://" + Cp1251::Upper(host);
    if (settings_.directEnter == 1) {
        loginState_ = 0;
        const pugi::xml_node account = ChosenAccount();
        if (!account) return;
        const std::string login = TextEscape::EscapeUrl(Cp1251::FromUtf8(account.attribute("login").value()));
        const std::string password = TextEscape::EscapeAll(Cp1251::FromUtf8(account.attribute("password").value()));
        if (password.empty()) {
            ShowWarning("Авто-вход невозможен: пароль персонажа не известен!");
            return;
        }
        frame_.PostToGame(start + "/enter.pl", "", "", "name=F1&login=" + login + "&psw=" + password);
    } else {
        loginState_ = 1;
        fillInFlight_.invalidate();  // a fill of an earlier login whose answer never came
        if (TWBrowser* main = frame_.MainBrowser()) main->Navigate(U(start));
    }
}

pugi::xml_node CLoginHandler::ChosenAccount() {
    // The account picked on the start page, else the active one.
    const CAccountStore accounts(data_.usersDocument);
    return accounts.At(selectedAccount_ >= 0 ? selectedAccount_ : accounts.Active());
}

void CLoginHandler::FillLoginForm(TWBrowser& browser) {
    // One fill at a time while the tab's frames complete and the answer is out; an answer
    // from a document that went away before the script ran never comes, so the wait is short.
    // (The script itself fills a document once at most.)
    constexpr int kAnswerWait = 2000;
    if (fillInFlight_.isValid() && !fillInFlight_.hasExpired(kAnswerWait)) {
        const bool timerSet = !refill_.isNull();
        refill_ = &browser;
        if (!timerSet) {
            std::weak_ptr<bool> alive = alive_;
            QTimer::singleShot(kAnswerWait - static_cast<int>(fillInFlight_.elapsed()) + 50, [this, alive] {
                if (!alive.expired()) FillDeferred();
            });
        }
        return;
    }
    refill_.clear();
    const pugi::xml_node account = ChosenAccount();
    const std::string login = account.attribute("login").value();
    const std::string password = account.attribute("password").value();
    fillInFlight_.start();
    std::weak_ptr<bool> alive = alive_;
    // The script decides from the document the engine shows, in a world the page cannot reach.
    CLoginFill::Run(browser, COriginRules::DeploymentDomains(), login, password,
                    [this, alive](CLoginFill::Outcome outcome) {
                        if (alive.expired()) return;
                        fillInFlight_.invalidate();
                        // A foreign page leaves the login waiting for the game's page.
                        if (outcome != CLoginFill::Outcome::Foreign && loginState_ >= 1) loginState_ = 0;
                        FillDeferred();
                    });
}

void CLoginHandler::FillDeferred() {
    TWBrowser* waiting = refill_.data();
    if (!waiting) return;
    refill_.clear();
    if (loginState_ >= 1) FillLoginForm(*waiting);
}

void CLoginHandler::CharacterEntered(std::string name) {
    if (name.empty()) {
        // The game's login cookie names the character. (Its whole text is never shown: it is
        // the session's secret.)
        if (HttpSession* http = HttpSession::Current()) {
            const std::string value = http->Cookies().ValueFor(Hosts().forumHost, "battle");
            const std::string decoded = DecodeCookieText(value);
            if (decoded.find("battleid") == std::string::npos) name = decoded;
        }
    }
    if (name.empty()) {
        ShowError("Не удалось определить текущего пользователя.\r\nОсновной функционал программы будет не доступен");
        return;
    }
    session_.characterName = name;
    CSelfCastGuard::SetCharacter(name);
    const std::string login = Cp1251::ToUtf8(name);
    pugi::xml_node found = CAccountStore(data_.usersDocument).FindOrAdd(login);
    data_.currentUser = found;
    // Lists of the game's first pages, read before the character was known, are its lists now.
    ApplyPendingInventory(found);
    // The rewriters on the proxy threads see the new character only through a new snapshot.
    PublishPageSnapshotFromProgram(settings_, data_, session_.cityName);

    if (settings_.private_ == 1) frame_.RunScript("top.ChatOm=0;top.frames[\"bottom\"].sw_filter();");
    if (settings_.system == 1) frame_.RunScript("top.ChatSys=0;top.frames[\"bottom\"].sw_sys();");
    if (settings_.sound > 0) frame_.RunScript("top.frames['bottom'].sw_sound();");
    if (settings_.sound > 1) frame_.RunScript("top.frames['bottom'].sw_sound();");
    if (settings_.speed == 0) frame_.RunScript("top.frames[\"bottom\"].sw_slow();");
    if (settings_.autoUpdate)
        frame_.RunScript("top.frames['bottom'].sw_na();var  chk=top.frames['activeusers'].document.getElementsByTagName('input');"
                  "var elm=chk[chk.length-1].checked =top.OnlineStop?false:true;");
    frame_.RunScript(data_.TopSmilesScript());
    auto flag = [](bool b) { return std::string(b ? "true;" : "false;"); };
    frame_.RunScript("if(top.QV)top.QV.chatStore=" + flag(settings_.StoreOnMove) +
              "if(top.QV)top.QV.ChatTabs.clearTabOnClose=" + flag(settings_.clearOnClose) +
              "if(top.QV)top.QV.ChatTabs.tabsHasClear=" + flag(settings_.AddTabClear) +
              "if(top.QV)top.QV.ChatTabs.tabsClearConfirm=" + flag(settings_.TabClearConfirm));
    if (OnCharacterEntered) OnCharacterEntered();
}

void CLoginHandler::GoToStartPage() {
    std::string host = data_.HostOfCity(settings_.town);
    if (host.empty()) host = Hosts().capitalCityHost;
    loginState_ = -1;  // a pending login is dropped: the page is not filled
    if (TWBrowser* main = frame_.MainBrowser()) main->Navigate(QString::fromUtf8(("http://" + host).c_str()));
}

}  // namespace qv
