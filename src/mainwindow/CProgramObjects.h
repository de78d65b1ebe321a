#pragma once
// The core objects of a run that the frame and the windows share: what the game has told the
// client, the alert rules, the chat log, the chat, the online list and the battle diary. The program owns them; they outlive the
// frame and every window.

#include <memory>

#include "model/GameSession.h"

namespace qv {

class CBattleDiary;
class CChatHandler;
class CChatLog;
class CFlashList;
class COnlineUsers;
class IChatHost;
class TMyRegistry;
class TQV;
struct WindowContext;

class CProgramObjects {
public:
    CProgramObjects(TMyRegistry& settings, TQV& data);
    ~CProgramObjects();
    CProgramObjects(const CProgramObjects&) = delete;
    CProgramObjects& operator=(const CProgramObjects&) = delete;

    // The chat needs the frame's answers (menus, scripts); it starts once the frame has them.
    void StartChat(IChatHost& host);

    // Written by the frame's login, navigation and page-call handlers; read by the rest.
    GameSession& Session() { return session_; }
    const GameSession& Session() const { return session_; }
    TMyRegistry& Settings() const { return settings_; }
    TQV& Data() const { return data_; }
    CFlashList* FlashRules() const { return flashRules_.get(); }
    CChatLog* ChatLog() const { return chatLog_.get(); }
    CChatHandler* Chat() const { return chat_.get(); }
    const std::shared_ptr<COnlineUsers>& Online() const { return online_; }
    CBattleDiary* Diary() const { return diary_.get(); }
    // Hands the objects to the windows.
    void Fill(WindowContext& context) const;

private:
    TMyRegistry& settings_;
    TQV& data_;
    GameSession session_;
    std::unique_ptr<CFlashList> flashRules_;
    std::unique_ptr<CChatLog> chatLog_;
    std::unique_ptr<CChatHandler> chat_;
    // Shared with the page handler's online block parser, which runs on the proxy's threads.
    std::shared_ptr<COnlineUsers> online_;
    std::unique_ptr<CBattleDiary> diary_;
};

}  // namespace qv
