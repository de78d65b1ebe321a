#pragma once
// A chat host with no main window behind it: every call is ignored and every question gets the
// "nothing there" answer. Programs that run the chat handling without windows (the command-line
// tool, the benchmark) derive from it and override only the calls they observe.

#include <string>

#include "chat/IChatHost.h"

namespace qv {

class CSilentChatHost : public IChatHost {
public:
    void RunScript(const std::string& script) override;
    void AddTo(const std::string& name) override;
    void AddToPrivate(const std::string& name) override;
    void OpenAddress(const std::string& address, int mode) override;
    void PostToGame(const std::string& address, const std::string& targetFrame,
                    const std::string& referrer, const std::string& body) override;
    void SetTransferTarget(const std::string& name) override;
    void CopyToClipboard(const std::string& utf8Text) override;
    void ShowBattleAnalyzer(const std::string& name) override;
    void StartTradeLookup(const std::string& name) override;
    // No order office: posting is never ready.
    bool OfficePostingReady() override;
    void OfficePost(const std::string& name, const std::string& chatText) override;
    void PopupCharacterMenu(const CharacterMenu& menu, int screenX, int screenY) override;
    // No network: the answer of a failed post.
    std::string PostSync(const std::string& url, const std::string& body) override;
    void PlaySound(const std::string& file) override;
};

}  // namespace qv
