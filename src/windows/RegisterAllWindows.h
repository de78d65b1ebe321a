#pragma once
// Registers the windows of every area with the program's registry.

namespace qv {

class WindowRegistry;
struct WindowContext;

void RegisterAllWindows(WindowRegistry& registry, WindowContext& context);

// One function per area, each in its area's folder.
void RegisterSettingsWindows(WindowRegistry& registry, WindowContext& context);
void RegisterCharacterWindows(WindowRegistry& registry, WindowContext& context);
void RegisterBattleWindows(WindowRegistry& registry, WindowContext& context);
void RegisterChatWindows(WindowRegistry& registry, WindowContext& context);
void RegisterEncyclopediaWindows(WindowRegistry& registry, WindowContext& context);
void RegisterUtilityWindows(WindowRegistry& registry, WindowContext& context);
void RegisterGameWindows(WindowRegistry& registry, WindowContext& context);

}  // namespace qv
