/*
 * Formats download progress as UTF-8 texts: sizes in bytes, kilobytes or megabytes, the time left
 * extrapolated from the pace so far, the two-line caption combining them, and a whole percentage.
 */
#include "transfers/CDownloadProgress.h"

#include <cstdio>

namespace qv {

std::string CDownloadProgress::SizeText(uint64_t bytes) {
    char buf[64];
    // The thresholds are binary: 1536 bytes gives "1.50 кб", and 1048576 gives "1.00 мб".
    if (bytes < 1024)
        std::snprintf(buf, sizeof buf, "%u б\x61йт", static_cast<unsigned>(bytes));
    else if (bytes < 1048576)
        std::snprintf(buf, sizeof buf, "%.2f кб", static_cast<double>(bytes) / 1024.0);
    else
        std::snprintf(buf, sizeof buf, "%.2f мб", static_cast<double>(bytes) / 1048576.0);
    return buf;
}

std::string CDownloadProgress::RemainingText(uint64_t received, uint64_t total, double elapsedSeconds) {
    if (received == 0 || total == 0) return "неизвестно";
    // Time per byte so far, times the bytes left: 1000 of 5000 bytes after 30 s gives 120 s, shown
    // as "2 мин 0 сек".
    const double perByte = elapsedSeconds / static_cast<double>(received);
    // Received beyond the total counts as nothing left.
    const double left = total > received ? static_cast<double>(total - received) * perByte : 0.0;
    // Truncated to whole seconds.
    const long long e = static_cast<long long>(left);
    char buf[64];
    if (e >= 60) {
        const long long m = e / 60;
        std::snprintf(buf, sizeof buf, "%lld мин %lld сек", m, e - 60 * m);
    } else {
        std::snprintf(buf, sizeof buf, "%lld сек", e);
    }
    return buf;
}

std::string CDownloadProgress::Text(uint64_t received, uint64_t total, double elapsedSeconds) {
    return "Скачано " + SizeText(received) + " из " + SizeText(total) + "\nОсталось: " +
           RemainingText(received, total, elapsedSeconds) + ".";
}

int CDownloadProgress::Percent(uint64_t received, uint64_t total) {
    if (total == 0) return 0;
    // Clamped at 100 and truncated: 250 of 1000 gives 25, and 1 of 3 gives 33.
    const uint64_t p = received >= total ? 100 : received * 100 / total;
    return static_cast<int>(p);
}

}  // namespace qv
