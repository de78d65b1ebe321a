/*
 * Serves the demo city's bank, alignment moderator, pet and training pages, each as a template
 * name with its values. Route picks the page by path. The bank needs no character; the other pages
 * answer only when a character is known, and nullopt means the path is not served here. Each
 * handler starts from the values it receives and sets its own keys on top, HTML-escaping any text
 * the user typed.
 */
#include "CityServices.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "UrlText.h"

namespace qvdemo {

namespace {

using Fields = CityServices::Fields;

std::string Field(const std::map<std::string, std::string>& fields, const std::string& name) {
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

const char* const kZones[5] = {"голову", "грудь", "живот", "пояс", "ноги"};

// A zone number from a query value, -1 when it is none.
int Zone(const std::string& text) {
    // Exactly one digit 0..4 counts as a zone; "5", "01" and empty text give -1.
    if (text.size() != 1 || text[0] < '0' || text[0] > '4') return -1;
    return text[0] - '0';
}

std::string Html(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// The rates of the last week, newest first; they drift a little from day to day.
std::string RateRows() {
    std::string rows;
    const std::time_t now = std::time(nullptr);
    for (int day = 0; day < 7; ++day) {
        // Today comes first, then each earlier day back to six days ago.
        const std::time_t t = now - day * 86400;
        std::tm tm{};
        localtime_r(&t, &tm);
        // The buy rate is in hundredths and comes from the day of the year: day 10 gives 9400 +
        // 370 % 300 = 9470, shown as 94.70, with the sell rate 250 higher at 97.20.
        const int buy = 9400 + (tm.tm_yday * 37) % 300, sell = buy + 250;
        char row[160];
        std::snprintf(row, sizeof row, "<tr><td>%02d.%02d.%04d</td><td>%d.%02d</td><td>%d.%02d</td></tr>\n", tm.tm_mday,
                      tm.tm_mon + 1, tm.tm_year + 1900, buy / 100, buy % 100, sell / 100, sell % 100);
        rows += row;
    }
    return rows;
}

PageChoice Moderator(const HttpRequest& request, const Fields& query, const Fields& values, bool light) {
    PageChoice p{"moderator.html", values};
    p.values["SIDE"] = light ? W("Свет") : W("Тьма");
    p.values["PATH"] = light ? "/light.pl" : "/dark.pl";
    p.values["DONE"] = "";
    // A POST reads its form body; any other method reads the query.
    const Fields form = request.method == "POST" ? UrlText::ParseForm(request.body) : query;
    // The silence field is used when it has a value, otherwise fsilence, the forum ban.
    const std::string chat = Field(form, "silence").empty() ? "fsilence" : "silence";
    const std::string who = Field(form, chat);
    if (!who.empty()) {
        // Missing, zero or negative minutes are reported as the default of 15.
        const int minutes = std::atoi(Field(form, "time").c_str());
        p.values["DONE"] = "<p id=done class=done>" +
                           W(chat == "silence" ? "Заклятие молчания наложено на " : "Форумная молчанка наложена на ") +
                           Html(who) + W(" на ") + std::to_string(minutes > 0 ? minutes : 15) + W(" мин.") + "</p>";
    }
    // TARGET is escaped as well and stays empty when no name was given.
    p.values["TARGET"] = Html(who);
    return p;
}

PageChoice Pet(const Fields& query, const Fields& values) {
    PageChoice p{"pet.html", values};
    const std::string food = Field(query, "food");
    p.values["FED"] = "";
    p.values["SATIETY"] = "40";
    // Only eat=pet feeds the pet. food 2 means fish, and any other value means meat.
    if (Field(query, "eat") == "pet") {
        p.values["SATIETY"] = "100";
        p.values["FED"] = "<p id=fed class=done>" +
                          W(food == "2" ? "Волчонок Серый съел рыбу." : "Волчонок Серый съел кусок мяса.") + "</p>";
    }
    return p;
}

PageChoice Training(const Fields& query, const Fields& values) {
    PageChoice p{"training.html", values};
    int round = std::atoi(Field(query, "round").c_str());
    int hp = Field(query, "hp").empty() ? 100 : std::atoi(Field(query, "hp").c_str());
    // A round outside 0..1000 resets to 0, and hp outside 0..100 resets to 100.
    if (round < 0 || round > 1000) round = 0;
    if (hp < 0 || hp > 100) hp = 100;
    std::string log;
    if (Field(query, "refresh") == "1") log += "<p id=refreshed>" + W("Бой обновлён: разморозка прошла.") + "</p>";
    const int defend = Zone(Field(query, "defend"));
    std::string attacks = Field(query, "attack");
    // A dummy already at 0 HP takes no more attacks. The round advances only when an attack is
    // sent.
    if (!attacks.empty() && hp > 0) {
        ++round;
        const int block = round % 5;  // the dummy's block moves each round
        size_t from = 0;
        // Splits the list on commas. Empty or invalid pieces, such as the one after a trailing
        // comma, are skipped.
        while (from <= attacks.size()) {
            const size_t comma = attacks.find(',', from);
            const int zone = Zone(attacks.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (zone >= 0) {
                const int damage = CityServices::Damage(zone, block, round);
                hp = hp > damage ? hp - damage : 0;
                log += "<p class=strike>" + W(damage ? "Вы ударили манекен в " : "Манекен закрыл ") + W(kZones[zone]) +
                       (damage ? W(": -") + std::to_string(damage) + " HP" : W(", удар не прошёл")) + "</p>";
            }
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        // The defence line appears only in a round where an attack was sent.
        if (defend >= 0) log += "<p class=block>" + W("Вы закрыли ") + W(kZones[defend]) + ".</p>";
    }
    if (hp == 0) log += "<p id=won><b>" + W("Манекен повержен. Тренировка окончена.") + "</b></p>";
    p.values["ROUND"] = std::to_string(round);
    p.values["DUMMYHP"] = std::to_string(hp);
    p.values["LOGLINES"] = log;
    p.values["OVER"] = hp == 0 ? "true" : "false";
    return p;
}

}  // namespace

// A strike on the blocked zone deals nothing; any other strike deals 8..14. For example, zone 0 in
// round 1 gives 8 + 1 % 7 = 9.
int CityServices::Damage(int attackZone, int blockZone, int round) {
    if (attackZone == blockZone) return 0;
    return 8 + (attackZone * 3 + round) % 7;
}

std::optional<PageChoice> CityServices::Route(const HttpRequest& request, const std::string& path,
                                              const Fields& query, const std::string& me, const Fields& values) {
    if (path == "/bank.pl") {
        PageChoice p{"bank.html", values};
        p.values["RATES"] = RateRows();
        return p;
    }
    // The places below belong to a character in the game.
    if (me.empty()) return std::nullopt;
    if (path == "/light.pl" || path == "/dark.pl") return Moderator(request, query, values, path == "/light.pl");
    // main.pl is served here only when the query has a pet key.
    if (path == "/main.pl" && query.count("pet")) return Pet(query, values);
    if (path == "/train.pl") return Training(query, values);
    return std::nullopt;
}

}  // namespace qvdemo
