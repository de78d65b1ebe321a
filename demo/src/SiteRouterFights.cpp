// The parts of the city that change the character: battles (from the "Бой" link and from
// joining an application), elixirs, the hit points and mana every character page draws, and
// the look at the room the character stands in.

#include <ctime>

#include "SiteRouter.h"
#include "UrlText.h"

namespace qvdemo {

namespace {

std::string FieldOf(const std::map<std::string, std::string>& fields, const std::string& name) {
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

HttpResponse SeeOther(const std::string& location) {
    HttpResponse r;
    r.status = 302;
    r.contentType = "text/html; charset=windows-1251";
    r.headers.emplace_back("Location", location);
    r.headers.emplace_back("Cache-Control", "no-cache");
    return r;
}

}  // namespace

void SiteRouter::FillVitals(const std::string& me, Fields& values) {
    const GameCharacter* c = world_.Find(me);
    const int hpMax = c ? c->hpMax : 100;
    const Vitals::State& s = vitals_.Of(me, hpMax);
    values["HP"] = std::to_string(s.hp);
    values["MANA"] = std::to_string(s.mana);
    values["MANAMAX"] = std::to_string(s.manaMax);
    values["EXPERIENCE"] = std::to_string(s.experience);
    values["USED"] = "";
}

std::optional<HttpResponse> SiteRouter::Fights(const HttpRequest& request, const std::string& path,
                                               const Fields& query, const std::string& me, Fields& values) {
    if (me.empty()) return std::nullopt;
    const GameCharacter* c = world_.Find(me);
    const int hpMax = c ? c->hpMax : 100;
    // "Я за этих!" on a group application: the battle starts at once.
    if (path == "/zayavka.pl" && request.method == "POST") {
        const Fields form = UrlText::ParseForm(request.body);
        if (form.count("confirm1") || form.count("confirm2"))
            return SeeOther("/Battle.html?join=" + UrlText::Encode(FieldOf(form, "gocombat")));
        return std::nullopt;
    }
    if (path == "/Battle.html") {
        const Vitals::Fight f = vitals_.Win(me, hpMax, UrlText::ToCp1251("Страж ворот"), std::time(nullptr));
        FillVitals(me, values);
        values["BATTLE_ID"] = f.id;
        values["HP_BEFORE"] = std::to_string(f.hpBefore);
        values["HP_AFTER"] = std::to_string(f.hpAfter);
        values["HP_LOST"] = std::to_string(f.hpBefore - f.hpAfter);
        values["DAMAGE"] = std::to_string(f.damage);
        values["EXPA"] = std::to_string(f.experience);
        values["FOE_JS"] = UrlText::JsQuote(f.foe);
        return Page("city", "Battle.html", values);
    }
    // The room the character stands in and its exits, without a step (the head's "Выходы").
    if (path == "/main.pl" && query.count("look")) {
        values["ROOM"] = rooms_.RoomOf(me);
        values["MESSAGE"] = "";
        std::string exits;
        for (const RoomMap::Exit& e : RoomMap::Exits(values["ROOM"]))
            exits += "<li><a href=\"/main.pl?path=" + e.path + "\">" + e.to + "</a></li>";
        values["EXITS"] = exits;
        return Page("city", "room.html", values);
    }
    if (path == "/main.pl" && query.count("use")) {
        const Vitals::Drink d = vitals_.Use(me, hpMax, FieldOf(query, "use"));
        FillVitals(me, values);
        if (d.known)
            values["USED"] = "<div id=used>" + UrlText::ToCp1251("Использовано: ") + d.name +
                             (d.minutes > 0 ? UrlText::ToCp1251(", действует ") + std::to_string(d.minutes) +
                                                  UrlText::ToCp1251(" мин.")
                                            : std::string()) +
                             "</div>";
        return Page("city", "main_elixirs.html", values);
    }
    return std::nullopt;
}

}  // namespace qvdemo
