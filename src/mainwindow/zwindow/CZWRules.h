#pragma once
// What the Z-window decides without a widget: its transparency, the text its status bar shows
// for a tab's status text, the new-window toggle, where an opened address goes, and the
// character box's list rule. Texts are UTF-8.

#include <string>
#include <vector>

namespace qv {

class CZWRules {
public:
    // The window's alpha (0 ... 255) for zwAlpha in percent; kOpaque from 100 on.
    static constexpr int kOpaque = 255;
    static int Alpha(int zwAlpha);
    // The status bar's text for a tab's status text: "" shows the program's name, "Done" the
    // language's word for it (doneText), anything else itself.
    static std::string StatusText(const std::string& text, const std::string& doneText);

    // zwNew 1: every opened address gets a new tab; else the active tab goes there.
    static bool OpensInNewTab(int zwNew) { return zwNew == 1; }
    // The new-window toggle shows zwNew: pressed when links open in a new tab, with the
    // language text saying so.
    static bool TogglePressed(int zwNew) { return zwNew == 1; }
    static int ToggleHint(int zwNew) { return zwNew == 1 ? 477 : 476; }
    static int Toggled(int zwNew) { return zwNew == 1 ? 0 : 1; }

    // The character box's Enter: the typed text trimmed ("" = nothing to open); it joins the
    // end of the list unless it is there already.
    static std::string EnterCharacter(std::vector<std::string>& list, const std::string& typed);
};

}  // namespace qv
