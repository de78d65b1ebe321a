#pragma once
// The analyzer's page calls (BattlesAnalyze, BattlesStopAnalyze) on a browser's `external`:
// the analyzer window's own browser and every game browser, so the analyzer page works
// wherever it is shown.

#include <functional>

namespace qv {

class CExternalDispatch;
class TLogAnalyzerFrm;

// window: the analyzer window to drive (created on first use), or nullptr when there is none.
void AttachBattleAnalyzerCalls(CExternalDispatch& external, std::function<TLogAnalyzerFrm*()> window);
// The same with the program's registered analyzer window ("TLogAnalyzerFrm"), and
// BattleAnalyzerSetLogin, which opens that window on a login.
void AttachBattleAnalyzerCalls(CExternalDispatch& external);

}  // namespace qv
