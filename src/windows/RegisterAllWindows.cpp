/*
 * Registers every area's windows with one registry, calling each area's function in turn with the
 * same shared context.
 */
#include "windows/RegisterAllWindows.h"

namespace qv {

void RegisterAllWindows(WindowRegistry& registry, WindowContext& context) {
    RegisterSettingsWindows(registry, context);
    RegisterCharacterWindows(registry, context);
    RegisterBattleWindows(registry, context);
    RegisterChatWindows(registry, context);
    RegisterEncyclopediaWindows(registry, context);
    RegisterUtilityWindows(registry, context);
    RegisterGameWindows(registry, context);
}

}  // namespace qv
