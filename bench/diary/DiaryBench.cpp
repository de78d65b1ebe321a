// One battle-diary update (a battle added, as a page's call records it) at three diary sizes:
// with the journal (the update appended and on the disk, the diary written whole only when the
// journal passes its size, that cost spread over the updates) against the whole diary written
// at every update, measured side by side in one run on the same disk. The whole-file write waits
// for the disk every time; the journal hands each line to the system at once and waits for the
// disk at most once a second, so its p99 and max show that wait and its median the usual cost.
// Given a folder on a tmpfs (/dev/shm), where waiting for the disk costs nothing, it shows the
// work of an update without the disk.
//   qv_diary_bench [folder, default: a temporary folder] [updates per size, default 2000]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battles/CBattleDiary.h"
#include "core/CXMLWraper.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A diary of n battles spread over days, written whole; the journal starts empty.
void Fill(const fs::path& home, size_t n) {
    fs::remove_all(home);
    fs::create_directories(home / "daylogs");
    // Built in memory and written once (recording them one by one would fold the journal often).
    qv::CXMLWraper file;
    file.Open((home / qv::CBattleDiary::kFileName).string());
    pugi::xml_node year, month, day;
    for (size_t i = 0; i < n; ++i) {
        // 24 battles a day, 28 days a month, 12 months a year.
        if (i % (24 * 28 * 12) == 0) (year = file.root.append_child("year")).append_attribute("id") = 2000 + i / (24 * 28 * 12);
        if (i % (24 * 28) == 0) (month = year.append_child("month")).append_attribute("id") = 1 + i / (24 * 28) % 12;
        if (i % 24 == 0) (day = month.append_child("day")).append_attribute("id") = 1 + i / 24 % 28;
        pugi::xml_node b = day.append_child("battle");
        b.append_attribute("pers") = "Fighter";
        b.append_attribute("id") = (std::to_string(1300000000 + i * 3600) + ".12345").c_str();
        b.append_attribute("city") = 1;
        b.append_attribute("damage") = 123;
        b.append_attribute("hp") = 456;
        b.append_attribute("expa") = 78;
        b.append_attribute("win") = "yes";
    }
    file.Save();
}

struct Cost {
    double medianMs = 0;
    double meanMs = 0;
    double p99Ms = 0;
    double maxMs = 0;
};

// Times `updates` updates; rewrite = the whole diary written after each one.
Cost Measure(const fs::path& home, size_t records, size_t updates, bool rewrite) {
    Fill(home, records);
    qv::CBattleDiary diary;
    diary.Open(home.string());
    std::vector<double> ms;
    ms.reserve(updates);
    for (size_t i = 0; i < updates; ++i) {
        const std::string id = std::to_string(1900000000 + i * 60) + ".5";
        const auto start = Clock::now();
        diary.Record("Fighter", id, "10", "20", "30", "", 1);
        if (rewrite) diary.Save();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    Cost c;
    for (double m : ms) c.meanMs += m;
    c.meanMs /= static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    c.medianMs = ms[ms.size() / 2];
    c.p99Ms = ms[ms.size() * 99 / 100];
    c.maxMs = ms.back();
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / ("qv-diary-bench-" + std::to_string(getpid()));
    const size_t updates = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 2000;
    std::printf("one diary update (a battle added), %zu updates per size, folder %s\n", updates,
                folder.string().c_str());
    std::printf("%8s | %37s | %37s | %12s\n", "records", "journal: median / mean / p99 / max ms",
                "whole file: median / mean / p99 / max", "ratio (mean)");
    for (size_t records : {size_t{1000}, size_t{10000}, size_t{100000}}) {
        // The old way is slow at large sizes: fewer updates give its mean as well.
        const size_t oldUpdates = std::max<size_t>(20, updates * 1000 / records / 10);
        const Cost journal = Measure(folder / "journal", records, updates, false);
        const Cost whole = Measure(folder / "whole", records, oldUpdates, true);
        std::printf("%8zu | %7.3f / %7.3f / %7.2f / %7.2f | %7.3f / %7.3f / %7.2f / %7.2f | %11.0fx\n", records,
                    journal.medianMs, journal.meanMs, journal.p99Ms, journal.maxMs, whole.medianMs, whole.meanMs,
                    whole.p99Ms, whole.maxMs, journal.meanMs > 0 ? whole.meanMs / journal.meanMs : 0.0);
    }
    fs::remove_all(folder);
    return 0;
}
