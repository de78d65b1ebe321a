/*
 * Carries a rewritten page's effects from the proxy's threads to the main thread and applies them
 * there. DeliverPageEffects posts a task through the installed poster, or runs it at once when
 * there is none. That task fetches the current user through the stored callback and calls
 * ApplyPageEffects. ApplyPageEffects records the alignment with its moderator flags, writes each
 * quick-use list the page read into the user's element and asks the notifier to rebuild the
 * matching menu. Lists read while no user is current wait in g_pending by list name until
 * ApplyPendingInventory copies them into the entering user's element or ClearPendingInventory
 * drops them.
 */
#include "pages/PageEffectsApply.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/Cp1251.h"
#include "core/MainThreadPoster.h"
#include "pages/QuickMenuNotifier.h"

namespace qv {

namespace {

// Loaded by the code that delivers or applies effects and stored by the setters, so both pointers
// are read and written atomically.
std::atomic<MainThreadPoster*> g_poster{nullptr};
std::atomic<QuickMenuNotifier*> g_notifier{nullptr};
// Set on the main thread before the proxy starts; read where the effects are applied.
std::mutex g_userMutex;
// Guarded by g_userMutex; an empty function counts as no current user.
std::function<pugi::xml_node()> g_currentUser;
AlignmentState g_alignment;  // main thread only
// Quick-use lists read while no user was current, by list name (main thread only).
std::vector<std::pair<std::string, std::vector<QuickUseItem>>> g_pending;

// Keeps one entry per list name. A later page showing the same list before a user enters replaces
// the earlier items instead of adding a second entry, and new names keep the order they were first
// seen in.
void KeepPending(const char* name, const std::vector<QuickUseItem>& items) {
    for (auto& [list, kept] : g_pending)
        if (list == name) {
            kept = items;
            return;
        }
    g_pending.emplace_back(name, items);
}

// Replaces the children of the list element `name` below the user by the page's items.
void ReplaceList(pugi::xml_node user, const char* name, const std::vector<QuickUseItem>& items) {
    pugi::xml_node list = user.child(name);
    if (!list) list = user.append_child(name);
    while (pugi::xml_node c = list.first_child()) list.remove_child(c);
    for (const auto& item : items) {
        pugi::xml_node e = list.append_child("item");
        for (const auto& [attr, value] : item.attributes)
            e.append_attribute(attr.c_str()).set_value(Cp1251::ToUtf8(value).c_str());
    }
}

// Only section types 2, 3 and 4 have a list; equipment (1) and unknown (0) give nullptr, so those
// sections are neither kept nor applied.
const char* SectionListName(int type) {
    switch (type) {
    case 2: return "magic";
    case 3: return "elixirs";
    case 4: return "stuff";
    default: return nullptr;
    }
}

}  // namespace

void ApplyPageEffects(const PageEffects& effects, pugi::xml_node currentUser, QuickMenuNotifier* notifier) {
    // The alignment is recorded whether or not a user is current.
    if (effects.alignValue) {
        g_alignment.alignValue = *effects.alignValue;
        g_alignment.flags = ModeratorFlagsFor(*effects.alignValue);
    }
    if (effects.inventory && !currentUser) {
        const InventoryData& d = *effects.inventory;
        if (d.complectsRead) KeepPending("complects", d.complects);
        if (d.priemsRead) KeepPending("priems", d.priems);
        if (d.sectionRead)
            if (const char* name = SectionListName(d.sectionType)) KeepPending(name, d.sectionItems);
    }
    // Each list is written only when its bar or section was read, so a page lacking one leaves the
    // user's stored list untouched; the menu is rebuilt after the write so it sees the new items.
    if (effects.inventory && currentUser) {
        const InventoryData& d = *effects.inventory;
        if (d.complectsRead) {
            ReplaceList(currentUser, "complects", d.complects);
            if (notifier) notifier->RebuildComplectMenu();
        }
        if (d.priemsRead) {
            ReplaceList(currentUser, "priems", d.priems);
            if (notifier) notifier->RebuildPriemMenu();
        }
        if (d.sectionRead) {
            if (const char* name = SectionListName(d.sectionType)) {
                ReplaceList(currentUser, name, d.sectionItems);
                if (notifier) notifier->RebuildSectionMenu(d.sectionType);
            }
        }
    }
}

bool ApplyPendingInventory(pugi::xml_node currentUser) {
    // Returns false with no user or nothing pending and keeps g_pending for a later call; after a
    // successful copy the pending lists are dropped, so each is applied once.
    if (!currentUser || g_pending.empty()) return false;
    for (const auto& [name, items] : g_pending) ReplaceList(currentUser, name.c_str(), items);
    g_pending.clear();
    return true;
}

void ClearPendingInventory() { g_pending.clear(); }

AlignmentState CurrentAlignment() { return g_alignment; }

void SetPageEffectsPoster(MainThreadPoster* poster, std::function<pugi::xml_node()> currentUser) {
    {
        std::lock_guard lock(g_userMutex);
        g_currentUser = std::move(currentUser);
    }
    g_poster.store(poster);
}
void SetQuickMenuNotifier(QuickMenuNotifier* notifier) { g_notifier.store(notifier); }

void DeliverPageEffects(PageEffects effects) {
    if (effects.Empty()) return;
    // The callback and the notifier are read when the task runs, not when it is posted, so a user
    // who entered in between receives the lists.
    auto apply = [](const PageEffects& e) {
        std::function<pugi::xml_node()> currentUser;
        {
            std::lock_guard lock(g_userMutex);
            currentUser = g_currentUser;
        }
        // With no callback installed the user is a null xml_node, which makes ApplyPageEffects
        // keep the lists pending.
        ApplyPageEffects(e, currentUser ? currentUser() : pugi::xml_node(), g_notifier.load());
    };
    if (MainThreadPoster* poster = g_poster.load()) {
        // The effects move into the task, so the proxy thread never touches g_alignment or
        // g_pending, which are main-thread only.
        poster->Post([e = std::move(effects), apply]() { apply(e); });
    } else {
        apply(effects);
    }
}

}  // namespace qv
