#pragma once
// The game browser's navigation and page-complete events: the client's own link schemes
// ("mag:" sets the cast target, "frf:" posts a battle request), and for each completed game
// frame the city, the main frame's name, the scripts and fills that follow particular pages, the
// dungeon map, the pet menu and the battle state.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class CLoginHandler;
class CChatHandler;
class GameSession;
class IFrame;
class TMyRegistry;
class TQV;
class TWBrowser;
struct BeforeNavigateArgs;
struct FrameReport;

class CNavigationHandler {
public:
    // session: navigation writes the city, the game's frame and the battle into it.
    CNavigationHandler(IFrame& frame, TMyRegistry& settings, GameSession& session, TQV& data, CLoginHandler& login);

    void BeforeNavigate(BeforeNavigateArgs& args);
    // A frame of the game browser completed loading.
    void DocumentComplete(TWBrowser& browser, FrameReport& frame);

    // The next item-transfer page gets this character's name (cp1251).
    void SetTransferTarget(const std::string& name) { transferTarget_ = name; }
    // The address the cast dialog was last given by a "mag:" link (cp1251).
    const std::string& MagTarget() const { return magTarget_; }

    // What the navigation tells the rest of the frame: a "mag:" link's cast target, the feeding
    // links of a pet page (cp1251), a completed game frame (the status follows it), and the chat
    // whose character-menu text a moderator page gets.
    std::function<void(const std::string&)> OnCastTarget;
    std::function<void(const std::vector<std::string>&)> OnPetLinks;
    std::function<void()> OnPageDone;
    std::function<CChatHandler*()> ChatOf;

private:
    std::string MenuChatText() const;

    IFrame& frame_;
    TMyRegistry& settings_;
    GameSession& session_;
    TQV& data_;
    CLoginHandler& login_;
    std::string transferTarget_;
    std::string magTarget_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qv
