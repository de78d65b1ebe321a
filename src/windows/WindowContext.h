#pragma once
// The core objects a window may show or change, handed to each window area when it registers
// its windows. The frame owns the chat and battle objects; they outlive every window.

#include <memory>

namespace qv {

class CBattleDiary;
class CChatHandler;
class CChatLog;
class CFlashList;
class GameSession;
class COnlineUsers;
class IFrame;
class TMyRegistry;
class TQV;

struct WindowContext {
    TMyRegistry& settings;
    TQV& data;
    // What the game has told the client (written only by the frame's handlers).
    const GameSession& session;
    IFrame& frame;
    CChatHandler* chat = nullptr;
    CFlashList* flashRules = nullptr;
    CChatLog* chatLog = nullptr;  // nullptr while chat logging is off
    std::shared_ptr<COnlineUsers> online{};
    CBattleDiary* diary = nullptr;
};

}  // namespace qv
