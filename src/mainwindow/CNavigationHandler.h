#pragma once
// The game browser's navigation and page-complete events: the client's own link schemes
// ("mag:" sets the cast target, "frf:" posts a battle request), and for each completed game
// frame the city, the main frame's name, the scripts and fills that follow particular pages, the
// dungeon map, the pet menu and the battle state.

#include <string>

namespace qv {

class CLoginHandler;
class TMainFrm;
class TMyRegistry;
class TQV;
class TWBrowser;
struct BeforeNavigateArgs;
struct FrameReport;

class CNavigationHandler {
public:
    CNavigationHandler(TMainFrm& frame, TMyRegistry& settings, TQV& data, CLoginHandler& login);

    void BeforeNavigate(BeforeNavigateArgs& args);
    // A frame of the game browser completed loading.
    void DocumentComplete(TWBrowser& browser, FrameReport& frame);

    // The next item-transfer page gets this character's name (cp1251).
    void SetTransferTarget(const std::string& name) { transferTarget_ = name; }
    // The address the cast dialog was last given by a "mag:" link (cp1251).
    const std::string& MagTarget() const { return magTarget_; }

private:
    TMainFrm& frame_;
    TMyRegistry& settings_;
    TQV& data_;
    CLoginHandler& login_;
    std::string transferTarget_;
    std::string magTarget_;
};

}  // namespace qv
