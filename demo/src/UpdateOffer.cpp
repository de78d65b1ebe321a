/*
 * Chooses the update offer from the environment and applies it. Mode reads the variable on every
 * call, VersionAnswer turns the mode into the check answer, and FilePath redirects the update's
 * two files in tampered mode.
 */
#include "UpdateOffer.h"

#include <cstdlib>

namespace qvdemo {

std::string UpdateOffer::Mode() {
    const char* mode = std::getenv("QUOVANT_DEMO_UPDATE");
    const std::string m = mode ? mode : "";
    // Any value other than the two known ones turns the offer off.
    return m == "signed" || m == "tampered" ? m : std::string();
}

std::string UpdateOffer::VersionAnswer(const std::string& mode) { return mode.empty() ? std::string() : "9.9.9.9"; }

std::string UpdateOffer::FilePath(const std::string& mode, const std::string& path) {
    if (mode == "tampered" && (path == "/data/zerizavidu.exe" || path == "/data/zerizavidu.exe.sig"))
        return "/data/tampered" + path.substr(5);
    return path;
}

}  // namespace qvdemo
