/*
 * Builds the fixed inputs that the page-rewriter tests share. TestSnapshot returns a PageSnapshot
 * with known values and finishes it with FinishPageSnapshot. ReadFixturePage returns a fixture
 * page's raw bytes. Count tallies the matches of a pattern, overlaps included.
 */
#pragma once
// Shared helpers of the rewriter tests: Windows-1251 literals, a snapshot with known values and
// the fixture pages.

#include <fstream>
#include <sstream>
#include <string>

#include "core/Cp1251.h"
#include "pages/PageSnapshot.h"

namespace qv::test {

// A UTF-8 literal as the Windows-1251 bytes a page holds.
inline std::string C(const std::string& utf8) { return Cp1251::FromUtf8(utf8); }

// Every field is assigned before FinishPageSnapshot runs, so that call sees the final values.
// Tests can then look for these exact strings in rewritten pages.
inline PageSnapshot TestSnapshot() {
    PageSnapshot s;
    s.cityName = "sun";
    s.reminder = 1;
    s.hasCurrentUser = true;
    s.imageHostBase = "http://img.arenagame.com";
    s.domainSuffix1 = ".arenagame.com";
    s.dungeonHost = "dungeon.arenagame.com";
    s.newCapitalHost = "newcapitalcity.arenagame.com";
    // Passed through C so the field holds Windows-1251 bytes, the same encoding as the page text
    // it is compared with.
    s.sellerNick = C("Торговец Пример");
    s.sellerEmail = "seller@trade.example.org";
    s.sellerMessenger = "100000001";
    s.sellerPayUrl1 = "http://trade.example.org/pay1";
    s.sellerPayUrl2 = "http://trade.example.org/pay2";
    s.smiles = {{"smile", 18, 18}, {"hmm", 20, 19}};
    s.smilesScript = "if(arrSmiles){arrSmiles = {'smile':{w:18,h:18},'hmm':{w:20,h:19}};}";
    s.cities = {{C("Солнечный"), "suncity.arenagame.com"}, {"Capital", "capitalcity.arenagame.com"}};
    s.mainFrameHtml = "<!--main frame-->";
    s.commonInfHtml = "var qv_drwfl=drwfl;";
    FinishPageSnapshot(s);
    return s;
}

inline std::string ReadFixturePage(const std::string& name) {
    // Binary mode keeps the bytes unchanged. If the file cannot be opened, nothing is copied and
    // the result is an empty string.
    std::ifstream in(std::string(QV_FIXTURES_DIR) + "/pages/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline size_t Count(const std::string& text, const std::string& pattern) {
    size_t n = 0;
    // The search restarts one past the last hit, so overlapping matches count: "aa" occurs 3 times
    // in "aaaa". An empty pattern matches at every position from 0 to size, giving size + 1.
    for (size_t p = text.find(pattern); p != std::string::npos; p = text.find(pattern, p + 1)) ++n;
    return n;
}

}  // namespace qv::test
