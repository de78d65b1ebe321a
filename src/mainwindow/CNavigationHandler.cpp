/*
 * Handles the game browser's navigation and page-complete events. BeforeNavigate cancels links of
 * the client's own "mag:" and "frf:" schemes: a mag: link stores its path as the cast target and
 * reports it through OnCastTarget, and a frf: link is split on semicolons and posted as a battle
 * request to zayavka.pl in the game's main frame. DocumentComplete hands pages to the login while
 * a login is under way. Otherwise, for frames whose origin is a game host, it writes the city, the
 * main frame's name and the battle state into the shared GameSession and runs the scripts and
 * fills tied to particular addresses.
 */
#include "mainwindow/CNavigationHandler.h"

#include <QWidget>

#include "browser/CBrowserRules.h"
#include "browser/COriginRules.h"
#include "browser/TWBrowser.h"
#include "chat/CChatHandler.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CLoginHandler.h"
#include "model/GameSession.h"
#include "model/ScriptText.h"
#include "pages/PageSnapshot.h"
#include "core/text/TextEscape.h"
#include "transfers/TransferUtils.h"
#include "windows/IFrame.h"
#include "windows/characters/CDungeonMapFollower.h"

namespace qv {

namespace {

// Qt wants UTF-8 here, so cp1251 game text passes through Cp1251::ToUtf8 before it reaches this.
QString U(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

bool Contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

}  // namespace

CNavigationHandler::CNavigationHandler(IFrame& frame, TMyRegistry& settings, GameSession& session, TQV& data,
                                       CLoginHandler& login)
    : frame_(frame), settings_(settings), session_(session), data_(data), login_(login) {}


// Any other scheme returns without setting cancel, so the engine navigates normally.
void CNavigationHandler::BeforeNavigate(BeforeNavigateArgs& args) {
    const QString scheme = args.url.scheme().toLower();
    if (scheme != QLatin1String("mag") && scheme != QLatin1String("frf")) return;
    // The path is fully decoded and then turned into cp1251, so the parts below are in the game's
    // own encoding.
    const std::string rest = Cp1251::FromUtf8(args.url.path(QUrl::FullyDecoded).toUtf8().toStdString());
    if (rest.empty()) return;  // "mag:" alone goes on unchanged (and goes nowhere)
    // From here both schemes are cancelled, even when a frf: link turns out too short to post.
    args.cancel = true;
    if (scheme == QLatin1String("mag")) {
        magTarget_ = rest;
        if (OnCastTarget) OnCastTarget(rest);
        return;
    }
    // frf:gocombat;my_id;level — a link with fewer parts is ignored.
    std::vector<std::string> parts;
    // Splits on every ';', keeping empty parts: "5;123;7" gives ["5","123","7"], and "5;;" gives
    // ["5","",""], which still passes the size check.
    size_t from = 0;
    for (;;) {
        const size_t semi = rest.find(';', from);
        parts.push_back(rest.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
        if (semi == std::string::npos) break;
        from = semi + 1;
    }
    if (parts.size() < 3) return;
    // Converted to cp1251 once and kept for every later link.
    static const std::string phrase = Cp1251::FromUtf8("Принять участие в мясорубке");
    const std::string body = "level=" + TextEscape::EscapeQueryValue(parts[2]) + "&my_id=" +
                             TextEscape::EscapeQueryValue(parts[1]) + "&all=0&goconfirm=" +
                             TextEscape::EscapeAll(phrase) + "&gocombat=" + TextEscape::EscapeQueryValue(parts[0]);
    // With parts ["5","123","7"] the body is
    // level=7&my_id=123&all=0&goconfirm=<phrase>&gocombat=5. The target frame is the name
    // DocumentComplete last recorded, which is empty before any main frame has loaded.
    frame_.PostToGame("zayavka.pl", session_.mainFrameName, "", body);
}

void CNavigationHandler::DocumentComplete(TWBrowser& browser, FrameReport& frame) {
    // While a login is under way, every completed frame only gets the login form filled; no game
    // processing, no OnPageDone.
    if (login_.LoginState() >= 1) {
        login_.FillLoginForm(browser);
        return;
    }
    // A frame is the game's when the engine says its origin is a game host; what the page
    // reports (its address, its window's name) only tells which of the game's frames it is.
    const std::string origin = frame.origin.toStdString();
    if (!COriginRules::IsGameAddress(origin, COriginRules::DeploymentDomains())) return;
    const std::string address = Cp1251::FromUtf8(frame.href.toUtf8().toStdString());
    // The dungeon map follower sees every game frame, not just the head or main frame.
    CDungeonMapFollower::PageComplete(browser, frame, settings_, data_);
    const int kind = TransferUtils::PageScriptKind(address);
    const std::string name = Cp1251::FromUtf8(frame.name.toUtf8().toStdString());
    // The city is the host's first label, so host "abc.x.y" gives "abc". A host without a dot
    // gives the whole host, since find returns npos.
    if (CBrowserRules::IsHeadFrameName(name)) {
        const std::string host = COriginRules::WebHost(origin);
        const std::string city = host.substr(0, host.find('.'));
        // Compared before the session is overwritten, so the snapshot is republished only on a
        // real change.
        const bool cityChanged = city != session_.cityName;
        session_.cityName = city;
        session_.cityNumber = data_.CityNumberOfHost(host);
        frame_.SetStatusText(0, U(Cp1251::ToUtf8(session_.cityName)));
        if (cityChanged) PublishPageSnapshotFromProgram(settings_, data_, session_.cityName);  // the rewriters read the city from it
        if (QWidget* window = frame_.FrameWidget())
            window->setWindowTitle(QString::fromUtf8(settings_.progName.c_str()) + QStringLiteral(" - ") +
                       U(data_.CaptionOfCity(session_.cityNumber)));
    }
    if (CBrowserRules::IsMainFrameName(name)) {
        // Wraps the page's progress_update so that once progress passes its end it calls
        // external.QVMoveAllow. The oldprogress_update check stops a second run on the same page
        // from wrapping the function twice. The script also passes top.sd4 to UpdateSd4 as a
        // string.
        frame.RunScript(QStringLiteral(
            "if((typeof(progress_update) != 'undefined') && !oldprogress_update ){var oldprogress_update = "
            "progress_update; progress_update = function(){oldprogress_update();if (progressAt > progressEnd)if"
            "(external.QVMoveAllow)external.QVMoveAllow();}}if(typeof(top.sd4) != 'undefined')external.UpdateSd4(''+top.sd4);"));
        // BeforeNavigate posts frf: requests into the frame with this name.
        session_.mainFrameName = name;
        // A pending transfer target fills the FindLogin field of the next page of kind 3 only;
        // clearing it keeps later pages untouched.
        if (kind == 3 && !transferTarget_.empty()) {
            frame_.RunScript("top.QV.getMainFrame().document.getElementById('FindLogin').value='" + JsEscape(transferTarget_) + "';");
            transferTarget_.clear();
        }
        if (settings_.AutoBack == 1 && Contains(address, "&autoback")) frame_.RunScript("top.returned();");
        // The moderator page the character menu opened gets the chat text around the name.
        if (Contains(address, "light.pl?qvpost=1") || Contains(address, "dark.pl?qvpost=1"))
            frame_.RunScript("top.QV.getMainFrame().document.all['greh'].value=\"" + JsEscape(MenuChatText()) + "\";");
        // A pet page: its feeding links become the "Животное" menu.
        if (Contains(address, "main.pl?pet=") && OnPetLinks && frame_.MainBrowser()) {
            // The script answers later; the weak reference lets the callback see that the handler,
            // and alive_ with it, has gone.
            std::weak_ptr<bool> alive = alive_;
            frame_.MainBrowser()->EvalScript(
                QStringLiteral("(function(){var f=top.QV?top.QV.getMainFrame():null,r=[];if(!f)return r;var l=f.document.links;"
                               "for(var i=0;i<l.length;i++)if(l[i].href.indexOf('&eat=pet')>=0)r.push(l[i].href);return r;})()"),
                [this, alive](const QVariant& links) {
                    if (alive.expired()) return;
                    std::vector<std::string> hrefs;
                    for (const QVariant& l : links.toList()) hrefs.push_back(Cp1251::FromUtf8(l.toString().toUtf8().toStdString()));
                    OnPetLinks(hrefs);
                });
        }
        // Every main-frame load sets the battle state, so leaving a battle page clears it.
        if (Contains(address, "/battle")) {
            session_.inBattle = 1;
            session_.battleAddress = address;
        } else {
            session_.inBattle = 0;
            session_.battleAddress.clear();
        }
    }
    // Runs for every completed game frame, not only the main one.
    if (OnPageDone) OnPageDone();
}

// Empty when no chat getter is set or no chat exists yet.
std::string CNavigationHandler::MenuChatText() const {
    CChatHandler* chat = ChatOf ? ChatOf() : nullptr;
    return chat ? chat->menuChatText : std::string();
}

}  // namespace qv
