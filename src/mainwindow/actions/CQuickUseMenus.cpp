/*
 * Rebuilds the logged-in character's quick-use menus from the current user's XML lists and runs
 * the chosen item's script through the frame. Each Rebuild clears its slot in CMainMenus, adds one
 * action per list entry, and shows its menu only when entries exist. Single spells and cast sets
 * share the TMagLogin dialog: Use* prepares it, sets its onUse callback and fills its targets. A
 * cast set then hands its index and target to the CCastSequence built in the constructor. While it
 * lives, the object is registered as the quick-menu notifier, so list changes elsewhere trigger
 * rebuilds.
 */
#include "mainwindow/actions/CQuickUseMenus.h"

#include <QAction>
#include <QMenu>
#include <cstdio>

#include "core/CLocalizer.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "windows/IFrame.h"
#include "mainwindow/actions/CActionCommands.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "model/CCastSequence.h"
#include "model/COnlineUsers.h"
#include "model/CQuickUseLists.h"
#include "model/GameSession.h"
#include "pages/PageEffectsApply.h"
#include "qt/CQtMainThreadPoster.h"
#include "windows/WindowRegistry.h"
#include "windows/game/TMagLogin.h"

namespace qv {

namespace {
QString U(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }
// Game strings are cp1251; these helpers go through UTF-8 to and from QString.
QString From1251(const std::string& s) { return U(Cp1251::ToUtf8(s)); }
std::string To1251(const QString& s) { return Cp1251::FromUtf8(s.toUtf8().toStdString()); }

// The title of the cast dialog: localised format 512 with the item's caption.
QString TitleFor(const QString& caption) {
    // Example: with the fallback format and caption "Щит" the title is "Использовать: Щит". Only
    // the first "%s" is replaced, and +2 skips its two characters. A format without "%s" is shown
    // as it stands, and the caption is dropped.
    std::string format = LangText(512);
    if (format.empty()) format = "Использовать: %s";
    const size_t at = format.find("%s");
    if (at == std::string::npos) return U(format);
    return U(format.substr(0, at)) + caption + U(format.substr(at + 2));
}
}  // namespace

CQuickUseMenus::CQuickUseMenus(CMainActions& actions, const GameSession& session, TQV& data)
    : CQuickUseMenus(actions, session, data, CQtMainThreadPoster::Instance()) {}

// The timer factory is a parameter; the three-argument constructor passes the main-thread poster's
// instance.
CQuickUseMenus::CQuickUseMenus(CMainActions& actions, const GameSession& session, TQV& data, TimerFactory& timers)
    : actions_(actions), session_(session), data_(data) {
    // The sequence reads currentUser at each call rather than holding a copy, so it always sees
    // the user of that moment.
    sequence_ = std::make_unique<CCastSequence>(
        timers, [this] { return data_.currentUser; },
        [this](const std::string& script) { actions_.Frame().RunScript(script); });
    // Cleared again in the destructor so the notifier never points at a destroyed object.
    SetQuickMenuNotifier(this);
}

CQuickUseMenus::~CQuickUseMenus() { SetQuickMenuNotifier(nullptr); }

// A null pugi node converts to false, so this is true only while a user node is set.
bool CQuickUseMenus::LoggedIn() const { return static_cast<bool>(data_.currentUser); }

void CQuickUseMenus::Show(const char* menu, bool visible) {
    // Hiding the menu's own action removes the whole submenu from the bar. Names the bar does not
    // have are ignored.
    if (QMenu* m = actions_.Menus().Menu(QString::fromUtf8(menu))) m->menuAction()->setVisible(visible);
}

void CQuickUseMenus::Refresh() {
    RebuildComplects();
    RebuildElixirs();
    RebuildSpells();
    RebuildCastSets();
    RebuildPriems();
    RebuildComplects();
    Show("Поединки", LoggedIn());
    Show("Комплекты", LoggedIn());
}

void CQuickUseMenus::RebuildSectionMenu(int sectionType) {
    // Type 3 rebuilds elixirs, 2 and 4 rebuild spells; every other type is ignored.
    if (sectionType == 3) RebuildElixirs();
    else if (sectionType == 2 || sectionType == 4) RebuildSpells();
}

void CQuickUseMenus::RebuildComplects() {
    actions_.Menus().ClearSlot("@complects");
    // The slot is cleared before the login check, so logging out leaves it empty.
    if (!LoggedIn()) return;
    for (const std::string& caption : CQuickUseLists::Captions(data_.currentUser, "complects")) {
        // The caption is captured by value, and the script is looked up at click time. An empty
        // script does nothing.
        actions_.Menus().AddToSlot("@complects", U(caption), 7, QStringLiteral("Комплекты"), [this, caption] {
            const std::string script = CQuickUseLists::ComplectScript(data_.currentUser, caption);
            if (!script.empty()) actions_.Frame().RunScript(script);
        });
    }
}

void CQuickUseMenus::RebuildPriems() {
    // The menu is hidden first, so every early return leaves it hidden.
    Show("Приёмы", false);
    actions_.Menus().ClearSlot("@priems");
    if (!LoggedIn() || !data_.currentUser.child("priems")) return;
    const auto captions = CQuickUseLists::Captions(data_.currentUser, "priems");
    for (const std::string& caption : captions) {
        actions_.Menus().AddToSlot("@priems", U(caption), 7, QStringLiteral("Приёмы"), [this, caption] {
            const std::string script = CQuickUseLists::PriemScript(data_.currentUser, caption);
            if (!script.empty()) actions_.Frame().RunScript(script);
        });
    }
    Show("Приёмы", !captions.empty());
}

void CQuickUseMenus::RebuildElixirs() {
    Show("Эликсиры", false);
    actions_.Menus().ClearSlot("@elixirs");
    if (!LoggedIn()) return;
    const auto entries = CQuickUseLists::Elixirs(data_.currentUser);
    for (const QuickUseEntry& e : entries) {
        const int index = e.index;
        QAction* a = actions_.Menus().AddToSlot("@elixirs", U(e.caption), 6, QStringLiteral("Эликсиры"), [this, index] {
            const std::string script = CQuickUseLists::ElixirScript(data_.currentUser, index);
            if (!script.empty()) actions_.Frame().RunScript(script);
        });
        a->setData(index);
    }
    Show("Эликсиры", !entries.empty());
}

void CQuickUseMenus::RebuildSpells() {
    Show("Магия", false);
    actions_.Menus().ClearSlot("@spells");
    if (!LoggedIn()) return;
    const auto entries = CQuickUseLists::Spells(data_.currentUser);
    for (const QuickUseEntry& e : entries) {
        const int index = e.index;
        const QString caption = U(e.caption);
        QAction* a = actions_.Menus().AddToSlot("@spells", caption, 6, QStringLiteral("Магия"),
                                        [this, index, caption] { UseSpell(index, caption); });
        a->setData(index);
        const pugi::xml_node element = CQuickUseLists::SpellByIndex(data_.currentUser, index);
        // as_string gives "" for a missing attribute, so the item is enabled only when "action" is
        // present and non-empty.
        a->setEnabled(*element.attribute("action").as_string() != 0);
    }
    Show("Магия", !entries.empty());
}

void CQuickUseMenus::RebuildCastSets() {
    actions_.Menus().ClearSlot("@castSets");
    if (!LoggedIn()) return;
    pugi::xml_node sets = data_.currentUser.child("magicComplect");
    // With no "magicComplect" node, an empty one is created and the slot stays empty.
    if (!sets) {
        data_.currentUser.append_child("magicComplect");
        return;
    }
    int i = 0;
    for (pugi::xml_node set : sets.children()) {
        // The index counts every child of "magicComplect", the same counting UseCastSet uses to
        // find the set again.
        const int index = i++;
        const QString caption = U(set.attribute("caption").as_string());
        QAction* a = actions_.Menus().AddToSlot("@castSets", caption, 6, QStringLiteral("Комплекты кастов"),
                                        [this, index, caption] { UseCastSet(index, caption); });
        a->setData(index);
    }
}

void CQuickUseMenus::RebuildPet() {
    actions_.Menus().ClearSlot("@pet");
    // The pet item exists only when "PetFoods" has at least one child.
    const bool any = LoggedIn() && data_.currentUser.child("PetFoods").first_child();
    if (any) {
        QAction* a = actions_.Menus().AddToSlot("@pet", QStringLiteral("Накормить"), 6, QStringLiteral("Животное"), [this] {
            const std::string address = CQuickUseLists::PetFeedAddress(data_.currentUser);
            if (!address.empty()) actions_.Frame().OpenAddress(address, 0);
        });
        a->setData(0);
    }
    Show("Животное", any);
}

TMagLogin* CQuickUseMenus::Dialog() {
    auto* dialog = Windows().As<TMagLogin>("TMagLogin");
    if (!dialog) actions_.Commands().OpenWindow("TMagLogin");  // says that it is missing
    return dialog;
}

void CQuickUseMenus::FillTargets(TMagLogin& dialog) {
    QStringList names;
    if (auto online = ProgramOnlineUsers()) {
        for (size_t i = 0; i < online->Count(); ++i)
            if (auto e = online->Entry(i)) names << From1251(e->Login);
    }
    dialog.SetTargets(names, From1251(session_.characterName));
}

void CQuickUseMenus::UseSpell(int combined, const QString& caption) {
    const pugi::xml_node element = CQuickUseLists::SpellByIndex(data_.currentUser, combined);
    if (!element) return;
    TMagLogin* dialog = Dialog();
    if (!dialog) return;
    // spellImg_ identifies the spell for onUse. castSetIndex_ -1 marks that no cast set is in the
    // dialog.
    spellImg_ = element.attribute("img").as_string();
    castSetIndex_ = -1;
    // action is -1 when the attribute is empty or missing. param2 counts only together with
    // param1, and a label is set only for action 1 or 2.
    const int action = *element.attribute("action").as_string() ? element.attribute("action").as_int(-1) : -1;
    const bool param1 = *element.attribute("param1").as_string() != 0;
    const bool param2 = param1 && *element.attribute("param2").as_string() != 0;
    QString label;
    if (param2 && action == 1) label = U(LangText(223));
    if (param2 && action == 2) label = U(LangText(224));
    dialog->Prepare(TitleFor(caption), param1, param2, label);
    dialog->onUse = [this, dialog] {
        // At use time the spell is found again by its picture, not by index, so the current
        // inventory decides. If nothing carries that picture, the dialog closes and a system
        // message is run instead.
        const pugi::xml_node found = CQuickUseLists::SpellByImage(data_.currentUser, spellImg_);
        if (!found) {
            dialog->hide();
            actions_.Frame().RunScript(CQuickUseLists::AddSysScript(Cp1251::FromUtf8("Каст не обнаружен в инвентаре!")));
            return;
        }
        const std::string script =
            CQuickUseLists::UseCastScript(found, To1251(dialog->Target()), To1251(dialog->Param()), true);
        // Used: the dialog's work is done (the menu opens it again for the next use).
        dialog->hide();
        actions_.Frame().RunScript(script);
    };
    FillTargets(*dialog);
    dialog->Present();
}

void CQuickUseMenus::UseCastSet(int index, const QString& caption) {
    pugi::xml_node set;
    int i = 0;
    // If the index is past the last child, set stays null and nothing opens.
    for (pugi::xml_node c : data_.currentUser.child("magicComplect").children())
        if (i++ == index) set = c;
    if (!set) return;
    TMagLogin* dialog = Dialog();
    if (!dialog) return;
    // onUse reads this member when it fires, so the set prepared last is the one started.
    castSetIndex_ = index;
    dialog->Prepare(TitleFor(caption), true, false, QString());
    dialog->onUse = [this, dialog] {
        // The target is read before the dialog is hidden, then handed to the sequence with the set
        // index.
        const std::string target = To1251(dialog->Target());
        dialog->hide();
        sequence_->Start(castSetIndex_, target);
    };
    FillTargets(*dialog);
    dialog->Present();
}

void CQuickUseMenus::SetCastTarget(const std::string& target1251) {
    // Only a dialog that is already open receives the target; none is created.
    if (auto* dialog = qobject_cast<TMagLogin*>(Windows().Existing("TMagLogin"))) dialog->SetTarget(From1251(target1251));
}

void CQuickUseMenus::PetPageRead(const std::vector<std::string>& links1251) {
    // The links are stored on the user first, so RebuildPet sees the new foods.
    CQuickUseLists::StorePetFoods(data_.currentUser, links1251);
    RebuildPet();
}

void CQuickUseMenus::EditCastSets() {
    actions_.Commands().OpenWindow("TprodComplect");
    RebuildCastSets();
}

}  // namespace qv
