// The online list of a crowded room: 3,000 wu calls through ParseCalls with sorting on (level
// descending, then name), the filter on (alignment category, injury, level range). Beside it,
// in the same run: ParseCalls with sorting off (parsing only) and a plain copy of the block.
// Target: parse + render of 3,000 entries under 3 ms.

#include "model/COnlineUsers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Used both for the block's size and for every per-entry figure.
constexpr int kEntries = 3000;

// Writes n wu(...) calls, one per line. The fixed seed makes every run, and every benchmark in it,
// parse the same block. Appending `i` to each login makes all logins distinct.
std::string MakeBlock(int n) {
    static const char* kNames[] = {"Вася", "Bob", "Тёмный_Лорд", "Ann", "Стрелок", "Mage", "Ведьмак", "Zed"};
    static const char* kKlans[] = {"", "Стражи", "Wolves", "Тени", "Order"};
    static const char* kAligns[] = {"1.5", "1.99", "2", "3.01", "3.5", "7", "0", "50"};
    std::mt19937 gen(12345);
    std::string block;
    // Reserves about 160 bytes per entry, so the string rarely has to grow while it is built.
    block.reserve(static_cast<std::size_t>(n) * 160);
    for (int i = 0; i < n; ++i) {
        const std::string login = std::string(kNames[gen() % 8]) + std::to_string(i);
        block += "top.frames['activeusers'].wu(" + std::to_string(i % 100) + ",'" + login + "'," +
                 std::to_string(100000 + gen() % 900000) + ",'" + kAligns[gen() % 8] + "','" + kKlans[gen() % 5] +
                 "','" + std::to_string(gen() % 22) + "','" + std::to_string(gen() % 2) + "','" +
                 (gen() % 3 ? "0" : "1") + "','" + std::to_string(gen() % 10) + "','',0,0,'',0,'',0,'',0);\n";
    }
    return block;
}

// Returns one static object and reconfigures it on every call: the same two sort rules, the same
// filter, and sorting on or off. The benchmarks therefore share a single list, and whichever call
// ran last decides whether ParseCalls sorts.
qv::COnlineUsers& Online(bool sort) {
    static qv::COnlineUsers online;
    qv::OnlineSortRule level;
    level.kind = qv::OnlineSortRule::Kind::Level;
    level.ascending = false;
    qv::OnlineSortRule name;
    name.kind = qv::OnlineSortRule::Kind::Name;
    // Level descending comes first; the name only orders entries of equal level.
    online.SetSortRules({level, name});
    qv::OnlineFilter f;
    f.FilterEnabled = true;
    f.FilterAlign = 4;
    f.FilterTravma = -1;
    f.FilterMinLevel = 5;
    f.FilterMaxLevel = 15;
    online.SetFilter(f);
    online.SetSortEnabled(sort);
    return online;
}

// Built on the first call and then shared by every benchmark and timing below.
const std::string& Block() {
    static const std::string block = MakeBlock(kEntries);
    return block;
}

void BM_ParseAndRender(benchmark::State& state) {
    auto& online = Online(true);
    for (auto _ : state) benchmark::DoNotOptimize(online.ParseCalls(Block()));
    // Seconds per entry (printed with an SI prefix: "n" is nanoseconds).
    state.counters["per_entry"] =
        benchmark::Counter(kEntries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParseOnly(benchmark::State& state) {
    auto& online = Online(false);
    for (auto _ : state) benchmark::DoNotOptimize(online.ParseCalls(Block()));
}

// The baseline: the cost of copying the block's bytes once, with no parsing.
void BM_CopyBlock(benchmark::State& state) {
    for (auto _ : state) {
        std::string copy = Block();
        benchmark::DoNotOptimize(copy.data());
    }
}

BENCHMARK(BM_ParseAndRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyBlock)->Unit(benchmark::kMicrosecond);

// Median wall time of runs of fn, in nanoseconds.
template <class Fn>
double MedianNs(Fn fn, int runs) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        fn();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::nano>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Side by side in this run, median of 50 runs each.
    const double copy = MedianNs([] { std::string c = Block(); benchmark::DoNotOptimize(c.data()); }, 50);
    const double parse = MedianNs([] { benchmark::DoNotOptimize(Online(false).ParseCalls(Block())); }, 50);
    const double full = MedianNs([] { benchmark::DoNotOptimize(Online(true).ParseCalls(Block())); }, 50);
    const std::string rendered = Online(true).ParseCalls(Block());
    // Each newline of the rendered output counts as one shown line.
    const auto shown = static_cast<std::size_t>(std::count(rendered.begin(), rendered.end(), '\n'));
    std::printf("\nonline list, %d entries (%zu lines after the filter), block %zu bytes\n", kEntries, shown,
                Block().size());
    // Per-entry figures divide by all 3000 entries, not by the lines shown: 1.2 ms gives 400 ns.
    std::printf("  %-36s %9.3f ms  %8.1f ns/entry\n", "copy of the block (baseline)", copy / 1e6, copy / kEntries);
    std::printf("  %-36s %9.3f ms  %8.1f ns/entry  %6.1fx baseline\n", "ParseCalls, sorting off", parse / 1e6,
                parse / kEntries, parse / copy);
    std::printf("  %-36s %9.3f ms  %8.1f ns/entry  %6.1fx baseline\n", "ParseCalls + RenderCalls (2 rules, filter)",
                full / 1e6, full / kEntries, full / copy);
    // The share of the 3 ms budget: 2.4 ms gives 0.80.
    std::printf("  target 3 ms: %.2f of the budget used (%s)\n", full / 3e6, full < 3e6 ? "met" : "NOT met");
    return 0;
}
