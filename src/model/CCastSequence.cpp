/*
 * Casts the spells of one set in order. Start resets the step and calls Step at once; the timer
 * calls Step again after each successful cast. Each Step re-reads the user element, takes the
 * castSetIndex-th child of magicComplect and its castStep-th spell, and looks that spell up by img
 * in the user's magic list. A found spell gets a cast script and a system message; a missing one
 * gets a message and the loop moves straight on. After the last spell a completion message is
 * sent.
 */
#include "model/CCastSequence.h"

#include "core/Cp1251.h"
#include "model/CQuickUseLists.h"

namespace qv {

namespace {
// To1251 accepts null; W is given only string literals.
std::string To1251(const char* utf8) { return Cp1251::FromUtf8(utf8 ? utf8 : ""); }
std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }
}  // namespace

CCastSequence::CCastSequence(TimerFactory& timers, std::function<pugi::xml_node()> user,
                             std::function<void(const std::string&)> run)
    : magicTimer_(timers.CreateTimer()), user_(std::move(user)), run_(std::move(run)) {
    // The timer is owned by this object, so capturing this stays valid for as long as the callback
    // can fire.
    magicTimer_->SetCallback([this] { Step(); });
}

void CCastSequence::Start(int setIndex, const std::string& target1251) {
    // Overwrites any set in progress; the Stop at the top of Step cancels that set's pending
    // timer.
    castSetIndex = setIndex;
    castTarget = target1251;
    castStep = 0;
    Step();
}

void CCastSequence::Step() {
    // A skipped spell continues at once: a loop, not recursion, so a long set of missing
    // spells cannot grow the stack.
    for (;;) {
        // Stopping first means a Step started by hand while the timer waits does not fire again
        // later.
        magicTimer_->Stop();
        const pugi::xml_node user = user_ ? user_() : pugi::xml_node();
        const pugi::xml_node sets = user.child("magicComplect");
        // Ends quietly when there is no user element, no sets, or no set chosen (castSetIndex -1).
        if (!sets || castSetIndex < 0) return;
        pugi::xml_node set;
        int i = 0;
        // Picks the set by its position among all children of magicComplect.
        for (pugi::xml_node c : sets.children())
            if (i++ == castSetIndex) set = c;
        if (!set) return;
        int n = 0;
        for (pugi::xml_node c : set.children()) (void)c, ++n;
        // A finished set, or one that has no spells, does nothing.
        if (castStep >= n) return;

        pugi::xml_node spell;
        i = 0;
        for (pugi::xml_node c : set.children())
            if (i++ == castStep) spell = c;
        const std::string img = spell.attribute("img").as_string();
        const std::string name = To1251(spell.attribute("name").as_string());
        pugi::xml_node found;
        // The first inventory entry with the same img is used.
        for (pugi::xml_node c : user.child("magic").children())
            if (img == c.attribute("img").as_string()) {
                found = c;
                break;
            }
        // The step advances before the scripts run, so the next call handles the next spell.
        ++castStep;
        if (found) {
            run_(CQuickUseLists::UseCastScript(found, castTarget, {}, false));
            run_(CQuickUseLists::AddSysScript(W("Кастуем \"") + name + W("\" на \"") + castTarget + "\""));
        } else {
            run_(CQuickUseLists::AddSysScript(W("Каст \"") + name + W("\" не найден в инвентаре, пропускаем.")));
        }
        // Example: with three spells where the second is missing, the first is cast and the timer
        // starts; the next Step reports the second as missing and casts the third; castStep then
        // equals n, so the completion message follows at once.
        if (castStep < n) {
            if (found) {
                magicTimer_->Start(kIntervalMs);
                return;
            }
            continue;
        }
        run_(CQuickUseLists::AddSysScript(W("Каст комплекта \"") + To1251(set.attribute("caption").as_string()) +
                                          W("\" на \"") + castTarget + W("\"завершён!")));
        return;
    }
}

}  // namespace qv
