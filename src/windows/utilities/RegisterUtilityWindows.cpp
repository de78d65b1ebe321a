#include "core/TQV.h"
#include "windows/IFrame.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/utilities/TNotesFrm.h"
#include "windows/utilities/TPasswordGenerator.h"

namespace qv {

void RegisterUtilityWindows(WindowRegistry& registry, WindowContext& context) {
    IFrame& frame = context.frame;
    TQV& data = context.data;
    registry.Register("TPasswordGenerator", [&frame] { return new TPasswordGenerator(frame.FrameWidget()); });
    registry.Register("TNotesFrm", [&frame, &data] {
        return new TNotesFrm(TQV::Section(data.usersDocument, "MyNotes"), frame.FrameWidget());
    });
    // Typed but not saved: kept in the notes before inf/users.xml is written.
    registry.AtShutdown([&registry] {
        if (auto* notes = qobject_cast<TNotesFrm*>(registry.Existing("TNotesFrm"))) notes->KeepUnsavedEdits();
    });
}

}  // namespace qv
