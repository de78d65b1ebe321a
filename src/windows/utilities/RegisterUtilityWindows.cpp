#include "windows/IFrame.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/utilities/TPasswordGenerator.h"

namespace qv {

void RegisterUtilityWindows(WindowRegistry& registry, WindowContext& context) {
    IFrame& frame = context.frame;
    registry.Register("TPasswordGenerator", [&frame] { return new TPasswordGenerator(frame.FrameWidget()); });
}

}  // namespace qv
