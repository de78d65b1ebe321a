#pragma once
// The core objects a window may show or change, handed to each window area when it registers
// its windows. The frame owns the chat and battle objects; they outlive every window.

#include <memory>

namespace qv {

class CBattleDiary;
class CChatHandler;
class CChatLog;
class CFlashList;
class COnlineUsers;
class IFrame;
class TMyRegistry;
class TQV;

struct WindowContext {
    TMyRegistry& settings;
    TQV& data;
    IFrame& frame;
    CChatHandler* chat = nullptr;
    CFlashList* flashRules = nullptr;
    CChatLog* chatLog = nullptr;  // nullptr while chat logging is off
    std::shared_ptr<COnlineUsers> online{};
    CBattleDiary* diary = nullptr;
};

}  // namespace qv
