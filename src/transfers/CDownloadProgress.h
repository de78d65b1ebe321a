#pragma once
// The texts of a download's progress: sizes, the remaining time and the line under the bar.
// UTF-8.

#include <cstdint>
#include <string>

namespace qv {

class CDownloadProgress {
public:
    // Below 1024: "%u бaйт" (the word as the program has always written it, with a Latin
    // "a"); up to 1 048 575: "%.2f кб" of n / 1024; from 1 048 576 on: "%.2f мб".
    static std::string SizeText(uint64_t bytes);
    // "неизвестно" when received or total is 0; otherwise the remaining seconds at the pace so
    // far, as "%d мин %d сек" from a minute on, else "%d сек".
    static std::string RemainingText(uint64_t received, uint64_t total, double elapsedSeconds);
    // "Скачано <a> из <b>\nОсталось: <time>."
    static std::string Text(uint64_t received, uint64_t total, double elapsedSeconds);
    // received × 100 / total (0 without a total, at most 100).
    static int Percent(uint64_t received, uint64_t total);
};

}  // namespace qv
