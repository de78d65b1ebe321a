#pragma once
// What chat handling and the character menu need from the main window. All texts are
// Windows-1251 game text unless marked UTF-8. Notices go through the notice sink
// (model/INoticeSink.h) and warning boxes through core/MessageBoxes.h.

#include <string>
#include <vector>

namespace qv {

// The character menu as shown: one entry per item of the personal menu, in menu order.
struct CharacterMenuItem {
    std::string caption;  // UTF-8; empty for a separator
    int tag = 0;          // 0 for separators and submenus
    bool separator = false;
    bool visible = true;
    bool enabled = true;
};
struct CharacterMenu {
    std::string target;  // the name the menu was opened for
    std::vector<CharacterMenuItem> items;
};

class IChatHost {
public:
    virtual ~IChatHost() = default;

    // Runs a script in the main browser's top window.
    virtual void RunScript(const std::string& script) = 0;
    // The main window's chat input operations.
    virtual void AddTo(const std::string& name) = 0;
    virtual void AddToPrivate(const std::string& name) = 0;
    // Open address (mode 8: a new window) and Post to the game.
    virtual void OpenAddress(const std::string& address, int mode) = 0;
    virtual void PostToGame(const std::string& address, const std::string& targetFrame,
                            const std::string& referrer, const std::string& body) = 0;
    // The item transfer page gets this name when it opens.
    virtual void SetTransferTarget(const std::string& name) = 0;
    virtual void CopyToClipboard(const std::string& utf8Text) = 0;
    // The battle log analyser takes the name and is shown.
    virtual void ShowBattleAnalyzer(const std::string& name) = 0;
    // The trade-information lookup for a name.
    virtual void StartTradeLookup(const std::string& name) = 0;
    // The order office: whether posting is set up, and posting a chat text for a name.
    virtual bool OfficePostingReady() = 0;
    virtual void OfficePost(const std::string& name, const std::string& chatText) = 0;
    // Pops the character menu up at a screen position.
    virtual void PopupCharacterMenu(const CharacterMenu& menu, int screenX, int screenY) = 0;
    // A synchronous POST (form body) to an outside address; "" on failure.
    virtual std::string PostSync(const std::string& url, const std::string& body) = 0;
    // The sound routine of the alert rules (a file path, UTF-8 or local code page).
    virtual void PlaySound(const std::string& file) = 0;
};

}  // namespace qv
