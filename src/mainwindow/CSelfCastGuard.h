#pragma once
// Asks before a spell posted to the game names the user's own character. The engine never
// shows request bodies to the program, so the protocol library's request check does it: on the
// proxy's thread it recognises the post and waits for the user's answer from the main thread.

#include <functional>
#include <string>

namespace qv {

class CSelfCastGuard {
public:
    // Registers the request check with the protocol library.
    static void Install();
    // Unregisters it and lets a waiting check give up (before the library stops).
    static void Uninstall();
    // The character now playing (cp1251); empty = no check.
    static void SetCharacter(const std::string& name);

    // The rule alone: a POST to "/light.pl" or "/dark.pl" whose body (up to a NUL) holds "="
    // followed by the name escaped for addresses or encoded as a form value.
    static bool IsSelfCast(const std::string& method, const std::string& address, const std::string& body,
                           const std::string& characterName);
    // A form value as the engine encodes it: letters, digits and "*-._" stay, a blank is "+",
    // every other byte "%XX".
    static std::string FormValue(const std::string& text);

    // The question to the user (main thread); true = go on. Replaceable for tests.
    static std::function<bool()> Ask;
};

}  // namespace qv
