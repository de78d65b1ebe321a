#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/encyclopedia/TencFrm.h"

namespace qv {

void RegisterEncyclopediaWindows(WindowRegistry& registry, WindowContext& context) {
    // Created on first use; every opening shows and raises it.
    registry.Register("TencFrm", [&context] { return new TencFrm(context.settings, context.data, context.frame); });
}

}  // namespace qv
