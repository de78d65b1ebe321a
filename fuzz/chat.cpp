// Chat lines through the chat handling with a set of alert rules of every type.
#include <cstdint>
#include <memory>
#include <string>

#include "chat/CChatHandler.h"
#include "chat/CFlashList.h"
#include "chat/CSilentChatHost.h"
#include "core/CXMLWraper.h"
#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "model/GameSession.h"
#include "model/INoticeSink.h"

namespace {

// Both callbacks do nothing, so scripts and notices that rules trigger go nowhere.
struct Host : qv::CSilentChatHost, qv::INoticeSink {
    void RunScript(const std::string&) override {}
    void ShowNotice(const std::string&) override {}
};

// Members are built in declaration order. The data file, settings, session, rules and host exist
// before chat, which refers to them, and they are destroyed after it.
struct World {
    // Boxes are dropped: kept, they would pile up over millions of runs.
    bool quiet = (qv::SetMessageBoxSink([](const qv::MessageBoxText&) {}), true);
    qv::CXMLWraper users;
    std::unique_ptr<qv::TMyRegistry> settings;
    qv::GameSession session;
    qv::CFlashList rules;
    Host host;
    std::unique_ptr<qv::CChatHandler> chat;

    World() {
        // The rules cover types 0, 1 and 2, and two of the type-2 patterns are hard ones: a nested
        // repetition and a lone bracket.
        users.LoadFromBytes(qv::Cp1251::FromUtf8(
            "<base><flashlist>"
            "<item Enabled=\"True\" Name=\"Вася\" Type=\"0\" Result=\"1\" Answer=\"привет\"/>"
            "<item Enabled=\"True\" Name=\"бой|нападение\" Type=\"1\" Result=\"2\" Answer=\"\"/>"
            "<item Enabled=\"True\" Name=\"(a+)+b\" Type=\"2\" Result=\"3\" Answer=\"x\"/>"
            "<item Enabled=\"True\" Name=\"[\" Type=\"2\" Result=\"1\" Answer=\"\"/>"
            "</flashlist><qusers><item black=\"1\">Злодей</item><item>Друг</item></qusers></base>"));
        settings = std::make_unique<qv::TMyRegistry>("/nonexistent-quovant-fuzz/", false);
        settings->Load(users);
        session.characterName = qv::Cp1251::FromUtf8("Борей");
        // Pattern errors are swallowed so that the lone-bracket rule does not stop the others from
        // loading.
        rules.patternErrorHandler = [](const std::string&) {};
        rules.Load(users.root.child("flashlist"));
        // Set before chat is built, so any notice goes to the silent host.
        qv::SetNoticeSink(&host);
        chat = std::make_unique<qv::CChatHandler>(*settings, session, host, rules, users.root, nullptr);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for every later one, so the same handler sees every input.
    static World* world = new World();
    const std::string line(reinterpret_cast<const char*>(data), size);
    (void)world->chat->ChatParse(line);
    return 0;
}
