/*
 * Turns a posted battle-request form into the TYPE, DETAILS, COMMENT, LEVEL and POSTER values of
 * the applications page. A missing field reads as empty text. Text copied from the form, and the
 * poster's name, is HTML-escaped before it goes into a value.
 */
#include "BattleApplication.h"

#include "UrlText.h"

namespace qvdemo {

namespace {

std::string Get(const BattleApplication::Form& f, const char* name) {
    auto it = f.find(name);
    return it == f.end() ? std::string() : it->second;
}

// Escapes the four characters that could break markup or a double-quoted attribute. Apostrophes
// pass through unchanged.
std::string Html(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '<') o += "&lt;";
        else if (c == '>') o += "&gt;";
        else if (c == '&') o += "&amp;";
        else if (c == '"') o += "&quot;";
        else o += c;
    }
    return o;
}

// Gives whole minutes from a count of seconds: 90 gives 1 and 30 gives 0. Zero, negative or
// non-numeric input means the fight starts at once.
std::string Minutes(const std::string& seconds) {
    const int s = std::atoi(seconds.c_str());
    return s > 0 ? std::to_string(s / 60) + W(" мин.") : W("сразу");
}

}  // namespace

bool BattleApplication::Describe(const Form& form, const std::string& poster, std::map<std::string, std::string>& values) {
    const std::string level = Get(form, "level");
    // Any other form returns false and leaves values untouched.
    if (Get(form, "open").empty() || (level != "fiz" && level != "group" && level != "haos")) return false;
    std::string details;
    if (level == "fiz") {
        values["TYPE"] = W("Физический поединок");
        details = W("один на один, ждём противника");
    } else if (level == "group") {
        values["TYPE"] = W("Групповой поединок");
        details = W("бойцов: ") + Html(Get(form, "nlogin1")) + W(" против ") + Html(Get(form, "nlogin2")) +
                  W(", начало через ") + Minutes(Get(form, "startime")) + W(", таймаут ") +
                  Html(Get(form, "timeout")) + W(" мин.");
        if (Get(form, "k") == "1") details += W(", кулачный");
    } else {
        values["TYPE"] = W("Хаотический поединок");
        const std::string n = Get(form, "nlogin");
        // nlogin 1 and 2 select fixed caps of 20 and 40 fighters. Any other value, an absent field
        // included, means no limit.
        details = W("бойцов: ") + (n == "1" ? "20" : n == "2" ? "40" : W("без ограничений")) + W(", начало через ") +
                  Minutes(Get(form, "startime2")) + W(", таймаут ") + Html(Get(form, "timeout")) + W(" мин.");
        if (Get(form, "k") == "1") details += W(", кулачный");
        if (Get(form, "mut_hidden") == "on") details += W(", невидимки");
    }
    // These two options are added for every level, fiz included.
    if (Get(form, "travma") == "on") details += W(", без правил");
    if (Get(form, "mut_clever") == "on") details += W(", смертельные раны");
    values["DETAILS"] = details;
    values["COMMENT"] = Html(Get(form, "cmt"));
    // level has passed the check against three fixed words, so it needs no escaping.
    values["LEVEL"] = level;
    values["POSTER"] = Html(poster);
    return true;
}

}  // namespace qvdemo
