#include "core/CSettingsCopy.h"

#include "core/CXMLWraper.h"
#include "core/TMyRegistry.h"

namespace qv {

void CSettingsCopy::Copy(TMyRegistry& from, TMyRegistry& to) {
    if (&from == &to) return;
    // Through a scratch document: one list of stored options (Save/Load), not a second one here.
    CXMLWraper scratch;
    scratch.Reset();
    from.Save(scratch);
    to.Load(scratch);
    // Load keeps a cache folder only when it exists; the copy takes the text as typed.
    to.cacheDir = from.cacheDir;
    // Kept on `users`, not in the settings sections.
    to.encodePasswords = from.encodePasswords;
}

}  // namespace qv
