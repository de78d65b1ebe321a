#include "pages/PageEffectsApply.h"

#include <atomic>

#include "core/Cp1251.h"
#include "core/MainThreadPoster.h"
#include "core/TQV.h"
#include "pages/QuickMenuNotifier.h"

namespace qv {

namespace {

std::atomic<MainThreadPoster*> g_poster{nullptr};
std::atomic<QuickMenuNotifier*> g_notifier{nullptr};
AlignmentState g_alignment;  // main thread only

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
    if (effects.alignValue) {
        g_alignment.alignValue = *effects.alignValue;
        g_alignment.flags = ModeratorFlagsFor(*effects.alignValue);
    }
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

AlignmentState CurrentAlignment() { return g_alignment; }

void SetPageEffectsPoster(MainThreadPoster* poster) { g_poster.store(poster); }
void SetQuickMenuNotifier(QuickMenuNotifier* notifier) { g_notifier.store(notifier); }

void DeliverPageEffects(PageEffects effects) {
    if (effects.Empty()) return;
    auto apply = [](const PageEffects& e) {
        TQV* data = QV();
        ApplyPageEffects(e, data ? data->currentUser : pugi::xml_node(), g_notifier.load());
    };
    if (MainThreadPoster* poster = g_poster.load()) {
        poster->Post([e = std::move(effects), apply]() { apply(e); });
    } else {
        apply(effects);
    }
}

}  // namespace qv
