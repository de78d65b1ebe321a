#pragma once
// The events and page calls of a tab's browser as the tab bar answers them: caption, status
// text, downloads, new windows as new tabs, the encyclopedia redirect, the dresser set-up, the
// information-tab mark, and the page calls QVInfScript, QVGetEncItemContent, QVGetEncItemTitle,
// ShowSmilesF and BattleAnalyzerSetLogin.

namespace qv {

class CTabBar;
class TMyRegistry;
class TQV;
class TWBrowser;

class CTabHandlers {
public:
    static void Attach(CTabBar& bar, TWBrowser& browser, TMyRegistry& settings, TQV& data);
    // Only the page calls (the Z-window's and the main window's own browser need them too).
    static void AttachExternal(TWBrowser& browser, TMyRegistry& settings, TQV& data);
};

}  // namespace qv
