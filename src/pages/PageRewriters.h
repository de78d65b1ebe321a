#pragma once
// The rewriter dispatch and the rewriters of the game's pages. Every rewriter works on the page
// as one Windows-1251 text with plain substring searches and changes it in place; a missing
// marker leaves the text unchanged. The rewriters read only the snapshot they are given
// (PageSnapshot.h) and report what they change outside the page in PageEffects.

#include <functional>
#include <string>

#include <vantwire.h>

#include "pages/PageEffects.h"
#include "pages/PageSnapshot.h"

namespace qv {

// Page kinds: the protocol library's own numbers (vantwire.h), brought into qv by name so the
// dispatch and the library can never disagree on a value.
using PageKindValue = decltype(::pkNone);
using ::pkNone; using ::pkButtonsBattle; using ::pkButtonsList; using ::pkChat;
using ::pkChatAutofluder; using ::pkLogs; using ::pkClans; using ::pkMain; using ::pkShop;
using ::pkZayavka; using ::pkDungeon; using ::pkInf; using ::pkInfAffair; using ::pkAlchList;
using ::pkHouse; using ::pkBattleHtml; using ::pkFramework; using ::pkSmiles; using ::pkForum;

// The dispatch: removes NUL bytes and the rating block, then applies the rewriter of the kind.
// effects may be null (nothing outside the page is reported then).
void RewritePage(std::string& text, int kind, const PageSnapshot& snapshot,
                 PageEffects* effects = nullptr);

// ---- the rewriters (public for tests) --------------------------------------------------------
void RemoveRatingBlock(std::string& text);
void RewriteFrameLoader(std::string& text, const PageSnapshot& snapshot);           // kind 0
void RewriteUserListFrame(std::string& text, PageEffects* effects);                  // kind 3
void RewriteOnlineBlock(std::string& text);                                          // kinds 4, 5
void RewriteBattleLogCursor(std::string& text);                                      // kind 6
void AddContextMenuScript(std::string& text);                                        // 6, 10, 11
void RewriteChatChannels(std::string& text, const PageSnapshot& snapshot);          // kind 7
void RewriteBattleApplications(std::string& text, const PageSnapshot& snapshot);    // kind 10
void RewriteDungeon(std::string& text, const PageSnapshot& snapshot);               // kind 11
void RewriteSellerList(std::string& text, const PageSnapshot& snapshot);            // kind 18
void RewriteBattleScript(std::string& text, const PageSnapshot& snapshot);          // kind 21
void RewriteFrameMenu(std::string& text);                                            // kind 22
void RewriteForumSmileys(std::string& text, const PageSnapshot& snapshot);          // kind 24

// The city log buttons of the applications page for a city list (Windows-1251).
std::string BuildCityLogButtons(const std::vector<PageSnapshot::City>& cities);

// ---- the online list's side of the chat page -------------------------------------------------
// The block of wu calls goes through the online list (its ParseCalls), which may return a
// sorted and filtered rendering. The online list lies above the pages, so it installs itself
// here (InstallProgramOnlineList); without a parser the block stays as it is. The parser runs
// on the proxy's thread, one page at a time (the rewriter serialises the calls), so it must
// only guard against the main thread.
using OnlineBlockParser = std::function<std::string(const std::string& block)>;
void SetOnlineBlockParser(OnlineBlockParser parser);
// The last online block (after parsing, with the room script), kept until the next chat page.
std::string LastOnlineBlock();

// Process-wide script texts (Windows-1251).
const std::string& ContextMenuScript();
const std::string& RoomScript();

}  // namespace qv
