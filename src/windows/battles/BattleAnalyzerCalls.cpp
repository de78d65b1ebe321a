#include "windows/battles/BattleAnalyzerCalls.h"

#include "browser/CExternalDispatch.h"
#include "windows/WindowRegistry.h"
#include "windows/battles/TLogAnalyzerFrm.h"

namespace qv {

void AttachBattleAnalyzerCalls(CExternalDispatch& external, std::function<TLogAnalyzerFrm*()> window) {
    // login (text), days (int), bot filter (flag), maximum (int): converted by the dispatch.
    external.SetHandler("BattlesAnalyze", [window](ExtCall& c) {
        TLogAnalyzerFrm* w = window();
        if (!w || c.args.size() < 4) return;
        w->Start(c.args[0].text, c.args[1].integer, c.args[2].integer != 0, c.args[3].integer);
    });
    external.SetHandler("BattlesStopAnalyze", [window](ExtCall&) {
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
    external.SetHandler("BattleAnalyzerSetLogin", [](ExtCall& c) {
        WindowArgs args{{"login", c.args.empty() ? std::string() : c.args[0].text}};
        Windows().Open("TLogAnalyzerFrm", args);
    });
}

}  // namespace qv
