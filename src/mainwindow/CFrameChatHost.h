#pragma once
// What the chat asks of the frame (IChatHost): scripts and addresses go to the frame, the
// character menu pops up from the actions, the transfer target goes to the navigation, and
// the clipboard, outside posts and sounds are the desktop's.

#include <functional>

#include "chat/IChatHost.h"

class QWidget;

namespace qv {

class CCharacterMenu;
class CChatHandler;
class CNavigationHandler;
class IFrame;

class CFrameChatHost : public IChatHost {
public:
    // chat: the chat the character menu's commands go to (asked when a menu pops up).
    CFrameChatHost(IFrame& frame, CCharacterMenu& menus, CNavigationHandler& navigation,
                   std::function<CChatHandler*()> chat);

    void RunScript(const std::string& script) override;
    void AddTo(const std::string& name) override;
    void AddToPrivate(const std::string& name) override;
    void OpenAddress(const std::string& address, int mode) override;
    void PostToGame(const std::string& address, const std::string& targetFrame, const std::string& referrer,
                    const std::string& body) override;
    void SetTransferTarget(const std::string& name) override;
    void CopyToClipboard(const std::string& utf8Text) override;
    void ShowBattleAnalyzer(const std::string& name) override;
    void StartTradeLookup(const std::string& name) override;
    bool OfficePostingReady() override { return false; }
    void OfficePost(const std::string&, const std::string&) override {}
    void PopupCharacterMenu(const CharacterMenu& menu, int screenX, int screenY) override;
    std::string PostSync(const std::string& url, const std::string& body) override;
    void PlaySound(const std::string& file) override;

private:
    IFrame& frame_;
    CCharacterMenu& menus_;
    CNavigationHandler& navigation_;
    std::function<CChatHandler*()> chat_;
};

}  // namespace qv
