#pragma once
// Looks a character up on the outside trade-information service and adds one line about it
// to the chat (through the page script "top.QV.addChat('…', true);").

#include "core/MainThreadPoster.h"

#include <string>

namespace qv {

class IScriptRunner;

class CTradeInfoLookup {
public:
    // Starts the download of the service's list page for nick (Windows-1251); when it ends
    // (main thread) the chat line is added through runner, which must outlive the download.
    static void Start(const std::string& nick, MainThreadPoster& poster, IScriptRunner& runner);

    // The list page address for nick on the service host.
    static std::string ListUrl(const std::string& serviceHost, const std::string& nick);
    // The chat line for the answer (empty answer: the loading error line). Texts taken from
    // the answer are HTML-escaped: they come from outside and end up in the game page.
    static std::string BuildLine(const std::string& nick, const std::string& answer,
                                 const std::string& serviceName, const std::string& imageHost);
    // The script that adds line to the chat.
    static std::string ChatScript(const std::string& line);
};

}  // namespace qv
