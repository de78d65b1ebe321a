/*
 * Implements IChatHost by forwarding the chat's requests. Scripts, addresses, posts and private
 * names go to IFrame. Battle analysis, trade lookups and the character menu go to CCharacterMenu,
 * and the transfer target goes to CNavigationHandler. The clipboard, a blocking HTTP post and
 * sound playback are handled here. The chat used by the character menu comes from a callback at
 * popup time and is not stored.
 */
#include "mainwindow/CFrameChatHost.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "mainwindow/CNavigationHandler.h"
#include "mainwindow/actions/CCharacterMenu.h"
#include "model/ScriptText.h"
#include "core/net/HttpHelpers.h"
#include "qt/CSoundPlayer.h"
#include "windows/IFrame.h"

namespace qv {

CFrameChatHost::CFrameChatHost(IFrame& frame, CCharacterMenu& menus, CNavigationHandler& navigation,
                               std::function<CChatHandler*()> chat)
    : frame_(frame), menus_(menus), navigation_(navigation), chat_(std::move(chat)) {}

void CFrameChatHost::RunScript(const std::string& script) { frame_.RunScript(script); }
// The name is escaped for the single-quoted literal in the top window's AddTo call.
void CFrameChatHost::AddTo(const std::string& name) { frame_.RunScript("top.AddTo('" + JsEscape(name) + "');"); }
void CFrameChatHost::AddToPrivate(const std::string& name) { frame_.AddToPrivate(name); }
void CFrameChatHost::OpenAddress(const std::string& address, int mode) { frame_.OpenAddress(address, mode); }
void CFrameChatHost::PostToGame(const std::string& address, const std::string& targetFrame,
                                const std::string& referrer, const std::string& body) {
    frame_.PostToGame(address, targetFrame, referrer, body);
}
void CFrameChatHost::SetTransferTarget(const std::string& name) { navigation_.SetTransferTarget(name); }
void CFrameChatHost::CopyToClipboard(const std::string& utf8Text) {
    // The UTF-8 text is read up to its first NUL because c_str() is used.
    QApplication::clipboard()->setText(QString::fromUtf8(utf8Text.c_str()));
}
void CFrameChatHost::ShowBattleAnalyzer(const std::string& name) { menus_.ShowBattleAnalyzer(name); }
void CFrameChatHost::StartTradeLookup(const std::string& name) { menus_.StartTradeLookup(name); }

void CFrameChatHost::PopupCharacterMenu(const CharacterMenu& menu, int screenX, int screenY) {
    // The chat is fetched when the menu opens, and with none no menu appears. The menu is built
    // with the frame's widget and popped up at the given screen point.
    if (CChatHandler* chat = chat_()) menus_.Build(menu, *chat, frame_.FrameWidget())->popup(QPoint(screenX, screenY));
}

std::string CFrameChatHost::PostSync(const std::string& url, const std::string& body) {
    // url is "http://host[:port]/path".
    const std::string rest = url.compare(0, 7, "http://") == 0 ? url.substr(7) : url;
    const size_t slash = rest.find('/');
    const std::string host = rest.substr(0, slash);
    const std::string path = slash == std::string::npos ? std::string("/") : rest.substr(slash);
    return HttpHelpers::HttpPost(host, path, body, "");
}

void CFrameChatHost::PlaySound(const std::string& file) { CSoundPlayer::Shared().Play(file); }

}  // namespace qv
