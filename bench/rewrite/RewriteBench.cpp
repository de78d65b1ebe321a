// RewritePage on a realistic 150 KB page of every page kind. Each page is a fixture page of its
// kind grown with the content that makes such pages large in the game (rows of the users list,
// applications with countdowns, backpack items with use calls, forum posts, log lines), so every
// rewriter step runs over the whole text. Prints MB/s per kind.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/Cp1251.h"
#include "model/COnlineUsers.h"
#include "pages/PageHandler.h"
#include "pages/PageRewriters.h"
#include "pages/PageSnapshot.h"

namespace {

using qv::Cp1251;

// Times RewritePage on fixture pages enlarged to about 150 KB each, and reports the throughput for
// each page kind. BigPage reads a fixture, builds filler pieces for its kind with Filler, and
// inserts them at the spot FillAt picks. Each registered benchmark then rewrites a fresh copy of
// that page against one shared snapshot from Snapshot. SummaryReporter prints the usual table and
// keeps each run's MB/s counter, and after all runs it lists those rates against a 200 MB/s
// target. main installs the online list before any run starts.
constexpr size_t kPageSize = 150 * 1024;

// Reads the whole file as raw bytes. A missing or unreadable file yields an empty string, which
// BigPage passes on and BM_RewritePage reports as a missing fixture.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Turns the UTF-8 literals of this file into Windows-1251 bytes through Cp1251::FromUtf8, since
// the pages being rewritten are in that encoding.
std::string C(const std::string& utf8) { return Cp1251::FromUtf8(utf8); }

// The filler that makes a page of this kind large, as Windows-1251 text; n numbers the piece.
std::string Filler(int kind, int n) {
    const std::string num = std::to_string(n);
    switch (kind) {
    // Chat kinds get one wu call per user. n % 100 and n % 21 keep those two fields in small
    // ranges, while the login number and 100000 + n differ for every piece.
    case 4:
    case 5:
        return "top.frames['activeusers'].wu(" + std::to_string(n % 100) + ",'" + C("Игрок ") + num + "'," +
               std::to_string(100000 + n) + ",'3.01','" + C("Клан Зари") + "','" + std::to_string(n % 21) +
               "','0','','1','',0,0,'',0,'',0,'',0);\r\n";
    // Inventory, shop and house pages get one item row per piece, each with a UseMagick call and a
    // long description, so the rewriter meets many use links.
    case 8:
    case 9:
    case 19:
        return C("<TR><TD><IMG SRC=\"http://img.arenagame.com/i/items/scroll") + num +
               C(".gif\"><BR><A HREF=\"#\" onclick=\"UseMagick('Свиток ") + num + "','q" + num + "','scroll" + num +
               C("','pp','77')\">исп-ть</A></TD>\r\n<TD><A HREF=\"#\">Свиток ") + num +
               C("</A> (Масса: 1)<BR>\r\n<small>Описание предмета: свиток, который пригодится в пути и в бою. "
                 "Требуется минимальное: Уровень 4, Интеллект 10.</small><BR>\r\nДолговечность: "
                 "<FONT color=maroon>3/10</FONT></TD></TR>\r\n");
    // Application rows count down n % 15 minutes, so the values 0.0 to 14.0 repeat down the list.
    case 10:
        return C("<TR><TD><SCRIPT>drwfl(\"Боец ") + num +
               C("\",1000,7,\"3.01\",\"Клан\");</SCRIPT> против <SCRIPT>drwfl(\"Соперник\",1001,7,\"1.5\",\"\");"
                 "</SCRIPT></TD><TD>Бой начнется через <B>") +
               std::to_string(n % 15) + C(".0</B> мин. Тип боя: с оружием, таймаут 3 мин.</TD></TR>\r\n");
    // Forum posts carry :smile: and :hmm:, two of the smile names in the snapshot, so smiley
    // handling has work on every post.
    case 24:
        return C("<div><b>Игрок ") + num +
               C("</b><div>Сообщение форума номер ") + num +
               C(": встречаемся у фонтана в полдень :smile: берите свитки и эликсиры :hmm: до встречи!</div></div>\r\n");
    case 18:
        return C("w('Продавец ") + num + "'," + std::to_string(2000 + n) + ",9);\r\n";
    // Every other kind gets a log-like row with a player link, an align image, a time span and a
    // damage line.
    default:
        return C("<TR><TD class=ch><A HREF=\"inf.pl?login=Player") + num + C("\" target=_blank>Игрок ") + num +
               C("</A> [7]</TD><TD><IMG SRC=http://img.arenagame.com/i/align_3.01.gif WIDTH=12 HEIGHT=15> "
                 "<span class=date>21:04</span> Ветрогон ударил соперника на <b>-14</b> [123/456]</TD></TR>\r\n");
    }
}

// Where the filler goes: before the marker that closes the part of the page it belongs to.
size_t FillAt(const std::string& page, int kind) {
    // rfind takes the last occurrence of the marker, so the filler lands just before the table,
    // script or head that closes the page's part.
    auto last = [&](const char* m) { return page.rfind(m); };
    size_t at = std::string::npos;
    switch (kind) {
    case 4:
    // Chat kinds use find, so the wu rows go ahead of the first aua call.
    case 5: at = page.find("top.frames['activeusers'].aua"); break;
    case 8:
    case 9:
    case 19: at = last("</TABLE>"); break;
    case 18: at = last("</SCRIPT>"); break;
    case 21:
    case 22: at = last("</HEAD>"); break;
    default: break;
    }
    // Kinds without a marker, or whose marker is absent from the page, fall back to the last
    // </BODY>, then to its lowercase form, then to the end of the text. For example, a kind 21
    // page without </HEAD> gets its filler before </BODY>.
    if (at == std::string::npos) at = last("</BODY>");
    if (at == std::string::npos) at = last("</body>");
    if (at == std::string::npos) at = page.size();
    return at;
}

std::string BigPage(const char* file, int kind) {
    std::string page = ReadFile(std::string(QV_FIXTURES_DIR) + "/pages/" + file);
    if (page.empty()) return page;
    std::string fill;
    // Whole pieces are appended until page plus filler reaches kPageSize. A page therefore ends at
    // 150 KB or more, exceeding it by less than one piece, and a fixture already that large gets
    // no filler.
    for (int n = 0; page.size() + fill.size() < kPageSize; ++n) fill += Filler(kind, n);
    page.insert(FillAt(page, kind), fill);
    return page;
}

const qv::PageSnapshot& Snapshot() {
    // Built once, on first use, and shared by every benchmark, so the cost of building the
    // snapshot and reading the two HTML resources stays out of the timed loops.
    static const qv::PageSnapshot s = [] {
        qv::PageSnapshot snap;
        snap.cityName = "sun";
        snap.reminder = 1;
        snap.hasCurrentUser = true;
        snap.sellerNick = C("Торговец Пример");
        snap.sellerEmail = "seller@trade.example.org";
        snap.sellerMessenger = "100000001";
        snap.sellerPayUrl1 = "http://trade.example.org/pay1";
        snap.sellerPayUrl2 = "http://trade.example.org/pay2";
        snap.smiles = {{"smile", 18, 18}, {"hmm", 20, 19}, {"laugh", 15, 15}};
        // The script is built from snap.smiles, so the smiles have to be set before this line.
        snap.smilesScript = qv::SmileyTableScript(snap.smiles, true);
        for (int i = 0; i < 10; ++i)
            snap.cities.push_back({C("Город ") + std::to_string(i), "city" + std::to_string(i) + ".arenagame.com"});
        snap.mainFrameHtml = ReadFile(std::string(QV_RESOURCES_DIR) + "/html/main_frame.htm");
        snap.commonInfHtml = ReadFile(std::string(QV_RESOURCES_DIR) + "/html/commoninf.htm");
        // Runs last, after every field of the snapshot has been set.
        qv::FinishPageSnapshot(snap);
        return snap;
    }();
    return s;
}

void BM_RewritePage(benchmark::State& state, const char* file, int kind) {
    // The enlarged page is built before the loop, so only the copy and the rewrite below are
    // timed.
    const std::string page = BigPage(file, kind);
    if (page.empty()) {
        state.SkipWithError("fixture page missing");
        return;
    }
    const qv::PageSnapshot& snapshot = Snapshot();
    size_t outSize = 0;
    for (auto _ : state) {
        // RewritePage edits the text in place and can lengthen it, so each iteration starts from a
        // fresh copy of the page. That copy is part of the measured time.
        std::string text = page;
        // A new effects object each iteration, so nothing from an earlier rewrite carries over.
        qv::PageEffects effects;
        qv::RewritePage(text, kind, snapshot, &effects);
        // Holds the size from the last iteration only; grown_KB is computed from it.
        outSize = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    // Input bytes only, not the lengthened output, so pages that grow a lot are not credited for
    // the extra text.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
    // Sets the per-iteration input in decimal megabytes; the iteration-invariant rate flag
    // multiplies it by the iterations and divides by CPU time. For example, 153600 bytes rewritten
    // in 500 microseconds gives 0.1536 / 0.0005 = 307.2 MB/s.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(page.size()) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["page_KB"] = static_cast<double>(page.size()) / 1024.0;
    // How many KB the rewrite added to the page, negative if it shrank.
    state.counters["grown_KB"] = (static_cast<double>(outSize) - static_cast<double>(page.size())) / 1024.0;
}

// Registers one benchmark per kind, named after the first argument and reported in microseconds.
// The file name is looked up under the pages folder of the fixtures directory.
#define QV_KIND(name, file, kind) \
    BENCHMARK_CAPTURE(BM_RewritePage, name, file, kind)->Unit(benchmark::kMicrosecond)

QV_KIND(kind0, "kind00-buttons-battle.html", 0);
QV_KIND(kind3, "kind03-buttons-list.html", 3);
QV_KIND(kind4, "kind04-chat.html", 4);
QV_KIND(kind5, "kind05-chat-autofluder.html", 5);
QV_KIND(kind6, "kind06-logs.html", 6);
QV_KIND(kind7, "kind07-clans.html", 7);
QV_KIND(kind8, "kind08-main-inventory.html", 8);
QV_KIND(kind9, "kind09-shop.html", 9);
QV_KIND(kind10, "kind10-zayavka.html", 10);
QV_KIND(kind11, "kind11-dungeon.html", 11);
QV_KIND(kind16, "kind16-inf.html", 16);
QV_KIND(kind17, "kind17-inf-affair.html", 17);
QV_KIND(kind18, "kind18-alch-list.html", 18);
QV_KIND(kind19, "kind19-house.html", 19);
QV_KIND(kind21, "kind21-battle.html", 21);
QV_KIND(kind22, "kind22-framework.html", 22);
QV_KIND(kind23, "kind23-smiles.html", 23);
QV_KIND(kind24, "kind24-forum.html", 24);

// Collects each kind's rate for the summary printed after the usual table.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Prints the rows as the console reporter would, then records the name and MB/s value of every
    // run that has that counter, in report order.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            const auto it = r.counters.find("MB/s");
            if (it != r.counters.end()) rates_.emplace_back(r.benchmark_name(), it->second.value);
        }
    }
    // Meant to run after RunSpecifiedBenchmarks has finished. A rate counts as ok only when it is
    // strictly above 200.
    void PrintSummary() const {
        std::printf("\nRewritePage throughput on 150 KB pages (CPU time), target 200 MB/s per kind:\n");
        for (const auto& [name, rate] : rates_)
            std::printf("  %-28s %9.1f MB/s  %s\n", name.c_str(), rate, rate > 200.0 ? "ok" : "BELOW TARGET");
    }

private:
    // Benchmark name and its MB/s value, one pair per recorded run.
    std::vector<std::pair<std::string, double>> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    // Parses and removes the benchmark flags from argc and argv before anything runs.
    benchmark::Initialize(&argc, argv);
    // The online block is rewritten as in the client.
    qv::InstallProgramOnlineList();
    // The summary can only list rates after every benchmark has reported through this reporter.
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
