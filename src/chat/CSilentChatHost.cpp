/*
 * Gives every IChatHost call an empty body. The only answers are false from OfficePostingReady and
 * an empty string from PostSync.
 */
#include "chat/CSilentChatHost.h"

namespace qv {

void CSilentChatHost::RunScript(const std::string&) {}
void CSilentChatHost::AddTo(const std::string&) {}
void CSilentChatHost::AddToPrivate(const std::string&) {}
void CSilentChatHost::OpenAddress(const std::string&, int) {}
void CSilentChatHost::PostToGame(const std::string&, const std::string&, const std::string&,
                                 const std::string&) {}
void CSilentChatHost::SetTransferTarget(const std::string&) {}
void CSilentChatHost::CopyToClipboard(const std::string&) {}
void CSilentChatHost::ShowBattleAnalyzer(const std::string&) {}
void CSilentChatHost::StartTradeLookup(const std::string&) {}
bool CSilentChatHost::OfficePostingReady() { return false; }
void CSilentChatHost::OfficePost(const std::string&, const std::string&) {}
void CSilentChatHost::PopupCharacterMenu(const CharacterMenu&, int, int) {}
// The interface treats an empty string as a failed post, so every post through this host looks
// failed to its caller.
std::string CSilentChatHost::PostSync(const std::string&, const std::string&) { return {}; }
void CSilentChatHost::PlaySound(const std::string&) {}

}  // namespace qv
