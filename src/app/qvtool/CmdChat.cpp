// qvtool chat --home DIR --character NAME [--log]
// Runs chat lines (Windows-1251, one per line on standard input) through the chat handling with
// the settings, alert rules and nick lists of the program folder DIR, and prints for each:
//   line: <the returned line>
//   script: <each script the handling would run>
//   notice: <each notice>                (line breaks inside written as \n)
// Nothing in DIR is changed; with --log the chat log of DIR/chatlog is written as the program
// writes it.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "chat/CChatHandler.h"
#include "chat/CChatLog.h"
#include "chat/CFlashList.h"
#include "chat/CFlashRuleStore.h"
#include "chat/CSilentChatHost.h"
#include "core/CXMLWraper.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/TMyRegistry.h"
#include "model/GameSession.h"
#include "model/INoticeSink.h"

namespace qv::tool {
namespace {

std::string OneLine(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\r' || text[i] == '\n')
            out += "\\n";
        else
            out += text[i];
    }
    return out;
}

// The main window as far as the chat handling reaches it: scripts and calls are collected.
struct PrintingHost : CSilentChatHost, INoticeSink {
    std::vector<std::string> scripts;
    std::vector<std::string> notices;  // Windows-1251
    void RunScript(const std::string& s) override { scripts.push_back(s); }
    void ShowNotice(const std::string& utf8) override { notices.push_back(Cp1251::FromUtf8(utf8)); }
};

bool LoadDocument(const std::string& path, CXMLWraper& doc) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    std::string error;
    if (!doc.LoadFromBytes(bytes, &error)) {
        std::fprintf(stderr, "qvtool chat: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

int RunChat(const std::vector<std::string>& args) {
    std::string home, character;
    bool writeLog = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--home" && i + 1 < args.size()) {
            home = args[++i];
        } else if (a == "--character" && i + 1 < args.size()) {
            character = args[++i];
        } else if (a == "--log") {
            writeLog = true;
        } else {
            std::fprintf(stderr, "qvtool chat: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (home.empty()) {
        std::fprintf(stderr, "qvtool chat: --home DIR is required\n");
        return 2;
    }
    if (home.back() != '/') home += '/';

    CXMLWraper users, common;
    if (!LoadDocument(home + "inf/users.xml", users)) users.Reset();
    if (LoadDocument(home + "inf/common.xml", common)) {
        Deployment hosts;
        hosts.LoadFrom(common.doc.document_element().child("hosts"));
        SetHosts(hosts);
    }
    pugi::xml_node root = users.doc.document_element();
    if (!root) root = users.doc.append_child("base");

    TMyRegistry settings(home, false);
    settings.Load(users);
    GameSession session;
    session.characterName = Cp1251::FromUtf8(character);

    CFlashList rules;
    rules.patternErrorHandler = [](const std::string& e) {
        std::fprintf(stderr, "qvtool chat: rule %s\n", e.c_str());
    };
    CFlashRuleStore(users).Load(rules);

    PrintingHost host;
    INoticeSink* previous = SetNoticeSink(&host);
    std::unique_ptr<CChatLog> log;
    if (writeLog) log = std::make_unique<CChatLog>(home + "chatlog");
    CChatHandler chat(settings, session, host, rules, root, log.get());

    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        host.scripts.clear();
        host.notices.clear();
        const std::string out = chat.ChatParse(line);
        std::printf("line: %s\n", OneLine(out).c_str());
        for (const auto& s : host.scripts) std::printf("script: %s\n", OneLine(s).c_str());
        for (const auto& n : host.notices) std::printf("notice: %s\n", OneLine(n).c_str());
    }
    std::fflush(stdout);
    SetNoticeSink(previous);
    return 0;
}

const ToolCommand::Registrar kRegistrar(
    "chat", "chat --home DIR --character NAME [--log]   run chat lines from stdin through chat handling",
    &RunChat);

}  // namespace
}  // namespace qv::tool
