#pragma once
// The chat's character menu as the main window pops it up: the items the chat handler chose,
// with the moderators' "Молчанка" and "Форумка" submenus of eight durations each, and the two
// commands that leave the chat handler: battle analysis and the trade-information lookup.

#include <memory>
#include <string>

#include "chat/IChatHost.h"

class QMenu;
class QWidget;

namespace qv {

class CActionCommands;
class CChatHandler;
class IScriptRunner;
class IFrame;

class CCharacterMenu {
public:
    CCharacterMenu(IFrame& frame, CActionCommands& commands);
    ~CCharacterMenu();

    // A popup (deleted when closed) for the menu; chat: where its commands go.
    QMenu* Build(const CharacterMenu& menu, CChatHandler& chat, QWidget* parent);
    // Menu command 4: the log analyser with the name.
    void ShowBattleAnalyzer(const std::string& name1251);
    // Menu command 13: the trade rating line for the name.
    void StartTradeLookup(const std::string& name1251);

private:
    IFrame& frame_;
    CActionCommands& commands_;
    std::unique_ptr<IScriptRunner> runner_;
};

}  // namespace qv
