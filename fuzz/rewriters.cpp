// Every page rewriter through the dispatch: the first byte picks the page kind, the rest is the
// page as it arrives. The online block goes through the program's online list as in the client.
#include <cstdint>
#include <string>

#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "model/COnlineUsers.h"
#include "pages/PageHandler.h"
#include "pages/PageRewriters.h"
#include "pages/PageSnapshot.h"

namespace {

const qv::PageSnapshot& Snapshot() {
    static const qv::PageSnapshot snapshot = [] {
        qv::PageSnapshot s;
        s.cityName = "sun";
        s.reminder = 1;
        s.hasCurrentUser = true;
        s.imageHostBase = "http://img.arenagame.com";
        s.domainSuffix1 = ".arenagame.com";
        s.dungeonHost = "dungeon.arenagame.com";
        s.newCapitalHost = "newcapitalcity.arenagame.com";
        s.sellerNick = qv::Cp1251::FromUtf8("Торговец");
        s.sellerEmail = "seller@trade.example.org";
        s.sellerPayUrl1 = "http://trade.example.org/pay1";
        s.smiles = {{"smile", 18, 18}, {"hmm", 20, 19}};
        s.smilesScript = "if(arrSmiles){arrSmiles = {'smile':{w:18,h:18}};}";
        s.cities = {{qv::Cp1251::FromUtf8("Солнечный"), "suncity.arenagame.com"}, {"Capital", "capitalcity.arenagame.com"}};
        s.mainFrameHtml = "<!--main frame-->";
        s.commonInfHtml = "var qv_drwfl=drwfl;";
        qv::FinishPageSnapshot(s);
        return s;
    }();
    return snapshot;
}

// The kinds the dispatch knows (and one it does not).
constexpr int kKinds[] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 21, 22, 23, 24, 1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        // Boxes are dropped: kept, they would pile up over millions of runs.
        qv::SetMessageBoxSink([](const qv::MessageBoxText&) {});
        qv::InstallProgramOnlineList();
        return true;
    }();
    (void)installed;
    if (size == 0) return 0;
    const int kind = kKinds[data[0] % std::size(kKinds)];
    std::string page(reinterpret_cast<const char*>(data + 1), size - 1);
    qv::PageEffects effects;
    qv::RewritePage(page, kind, Snapshot(), &effects);
    return 0;
}
