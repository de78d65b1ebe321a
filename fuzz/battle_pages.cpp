// Battle log list pages and battle statistics pages, as the log analyzer reads them.
#include <cstdint>
#include <string>

#include "battles/CLogAnalyzer.h"
#include "battles/CStatsAnalyzer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    (void)qv::CLogAnalyzer::BattlesOfListPage(page);
    (void)qv::CLogAnalyzer::NextPageAddress("http://capitalcity.arenagame.com/logs.pl?page=1", page);
    qv::CStatsAnalyzer stats;
    stats.Login = "Borealis";
    if (stats.AddBattle(page)) {
        qv::CBattleData acc;
        stats.Accumulate(acc);
        qv::CStatsAnalyzer::Finish(acc);
        (void)stats.SummaryText();
    }
    return 0;
}
