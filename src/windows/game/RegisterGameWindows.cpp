#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"

namespace qv {

void RegisterGameWindows(WindowRegistry& registry, WindowContext& context) {
    (void)registry;
    (void)context;
}

}  // namespace qv
