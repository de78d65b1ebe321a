#pragma once
// The quick-use menus of the logged-in character: "Комплекты", "Приёмы", "Эликсиры", "Магия"
// with "Комплекты кастов", and "Животное", filled from the current user's lists, and the cast
// dialog that single spells and cast sets go through. The inventory page rewriter tells it
// when a list changed.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "pages/QuickMenuNotifier.h"

namespace qv {

class CCastSequence;
class CMainActions;
class TMagLogin;
class GameSession;
class TMyRegistry;
class TQV;
class TimerFactory;

class CQuickUseMenus : public QuickMenuNotifier {
public:
    CQuickUseMenus(CMainActions& actions, const GameSession& session, TQV& data);
    CQuickUseMenus(CMainActions& actions, const GameSession& session, TQV& data, TimerFactory& timers);
    ~CQuickUseMenus() override;

    // Every menu, in the fixed order, then "Поединки" and "Комплекты" shown when logged in.
    void Refresh();
    void RebuildComplects();
    void RebuildPriems();
    void RebuildElixirs();
    void RebuildSpells();
    void RebuildCastSets();
    void RebuildPet();

    // Quick menu notifier (the inventory rewriter's lists changed).
    void RebuildComplectMenu() override { RebuildComplects(); }
    void RebuildPriemMenu() override { RebuildPriems(); }
    void RebuildSectionMenu(int sectionType) override;

    // A spell item (combined index of `magic` and `stuff`) and a cast-set item.
    void UseSpell(int combined, const QString& caption);
    void UseCastSet(int index, const QString& caption);
    // A "mag:" link of a page names the cast dialog's target (cp1251).
    void SetCastTarget(const std::string& target1251);
    // The pet foods found on a pet page (link addresses, cp1251).
    void PetPageRead(const std::vector<std::string>& links1251);
    // "Настроить": the cast-set editor, then the cast-set menu again.
    void EditCastSets();

    CCastSequence& Sequence() { return *sequence_; }

private:
    TMagLogin* Dialog();
    void FillTargets(TMagLogin& dialog);
    void Show(const char* menu, bool visible);
    bool LoggedIn() const;

    CMainActions& actions_;
    const GameSession& session_;
    TQV& data_;
    std::unique_ptr<CCastSequence> sequence_;
    std::string spellImg_;  // the picture of the single spell in the dialog
    int castSetIndex_ = -1;
};

}  // namespace qv
