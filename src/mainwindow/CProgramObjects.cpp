#include "mainwindow/CProgramObjects.h"

#include "battles/CBattleDiary.h"
#include "chat/CChatHandler.h"
#include "chat/CChatLog.h"
#include "chat/CFlashList.h"
#include "chat/CFlashRuleStore.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "model/COnlineUsers.h"
#include "windows/WindowContext.h"

namespace qv {

CProgramObjects::CProgramObjects(TMyRegistry& settings, TQV& data) : settings_(settings), data_(data) {
    flashRules_ = std::make_unique<CFlashList>();
    CFlashRuleStore(data_.usersDocument).Load(*flashRules_);
    // The writer always exists: the setting is read for each line, so turning it on in the
    // settings dialog takes effect at once.
    chatLog_ = std::make_unique<CChatLog>(settings_.programFolder + "chatlog");
    // The program's one online list, which the page handler fills from every chat page.
    online_ = ProgramOnlineUsers();
    diary_ = std::make_unique<CBattleDiary>();
    diary_->Open(settings_.programFolder);
}

CProgramObjects::~CProgramObjects() = default;

void CProgramObjects::StartChat(IChatHost& host) {
    chat_ = std::make_unique<CChatHandler>(settings_, session_, host, *flashRules_, data_.usersDocument.root, chatLog_.get());
}

void CProgramObjects::Fill(WindowContext& context) const {
    context.chat = chat_.get();
    context.flashRules = flashRules_.get();
    context.chatLog = chatLog_.get();
    context.online = online_;
    context.diary = diary_.get();
}

}  // namespace qv
