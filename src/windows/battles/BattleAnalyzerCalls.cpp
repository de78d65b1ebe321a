#include "windows/battles/BattleAnalyzerCalls.h"

#include "browser/CExternalDispatch.h"
#include "windows/WindowRegistry.h"
#include "windows/battles/TLogAnalyzerFrm.h"

namespace qv {

void AttachBattleAnalyzerCalls(CExternalDispatch& external, std::function<TLogAnalyzerFrm*()> window) {
    external.Bind("BattlesAnalyze", [window](const std::string& login, int days, bool botFilter, int maximum) {
        if (TLogAnalyzerFrm* w = window()) w->Start(login, days, botFilter, maximum);
    });
    external.Bind("BattlesStopAnalyze", [window] {
        if (TLogAnalyzerFrm* w = window()) w->Stop();
    });
}

void AttachBattleAnalyzerCalls(CExternalDispatch& external) {
    // A page elsewhere (a tab) drives the analyzer window, which shows what is found.
    AttachBattleAnalyzerCalls(external, [] {
        TLogAnalyzerFrm* w = Windows().As<TLogAnalyzerFrm>("TLogAnalyzerFrm");
        if (w && !w->isVisible()) w->ShowWith(std::string());
        return w;
    });
    // The character page's "Анализ поединков" button: the analyzer opens on that login.
    external.Bind("BattleAnalyzerSetLogin", [](const std::string& login) {
        WindowArgs args{{"login", login}};
        Windows().Open("TLogAnalyzerFrm", args);
    });
}

}  // namespace qv
