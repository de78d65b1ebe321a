#pragma once
// The main thread's side of a rewritten page: the quick-use lists go into the current user's
// element of the users document, the alignment into the moderator flags, and the menus are
// rebuilt. The page handler hands every page's effects over through a main-thread poster.

#include <functional>

#include <pugixml.hpp>

#include "pages/PageEffects.h"

namespace qv {

class MainThreadPoster;
class QuickMenuNotifier;

// Applies effects now (main thread). currentUser may be empty: the quick-use lists are then
// kept until a character enters (the game's first pages are shown before the client knows
// who logged in). notifier may be null.
void ApplyPageEffects(const PageEffects& effects, pugi::xml_node currentUser,
                      QuickMenuNotifier* notifier);
// A character has entered: the lists read while no user was current go into its element
// (each list replaces the stored one; lists no page showed keep the character's last ones).
// Returns true when there were any.
bool ApplyPendingInventory(pugi::xml_node currentUser);
// Forgets the lists kept for the next character (a new login starts).
void ClearPendingInventory();

// The alignment last read from the users list frame and the flags that follow from it
// (main thread). alignValue is 0 and every flag clear until a page reported one.
struct AlignmentState {
    double alignValue = 0;
    ModeratorFlags flags;
};
AlignmentState CurrentAlignment();

// Where the page handler sends effects: with a poster, a task that applies them to the user
// that currentUser names when it runs (the data module's current user; none: no user) with the
// installed notifier; without a poster (command-line use, single-threaded tests) they are
// applied at once on the calling thread.
void SetPageEffectsPoster(MainThreadPoster* poster, std::function<pugi::xml_node()> currentUser = {});
void SetQuickMenuNotifier(QuickMenuNotifier* notifier);
void DeliverPageEffects(PageEffects effects);

}  // namespace qv
