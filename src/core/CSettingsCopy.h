#pragma once
// A settings object copied onto another: the settings dialog edits a copy and the copy goes
// back when it closes. Stored options only; the run-time values of the target are kept.

namespace qv {

class TMyRegistry;

class CSettingsCopy {
public:
    // Every stored option of from (including the password keys, the cache folder as typed and
    // encodePasswords) into to.
    static void Copy(TMyRegistry& from, TMyRegistry& to);
};

}  // namespace qv
