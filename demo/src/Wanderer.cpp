/*
 * Builds the roaming character's short info as CRLF-ended key=value lines, in which the room, the
 * online status and the battle id come from a counter that advances on every call.
 */
#include "Wanderer.h"

#include "UrlText.h"

namespace qvdemo {

const std::string& Wanderer::Login() {
    static const std::string login = W("Странник");
    return login;
}

std::string Wanderer::NextShortInfo(const std::string& cityHost, const std::string& cityCaption) {
    // The step is read before the increment, so the first call shows step 0 and the fifth shows
    // step 0 again. Because the increment is atomic, concurrent calls each get their own step.
    const unsigned step = looks_++ % 4;
    // Step 0 leaves the room name empty, since the character is then out of the game.
    static const char* rooms[4] = {"", "Зал воинов", "Торговая площадь", "Арена"};
    std::string t;
    auto line = [&t](const std::string& key, const std::string& value) { t += key + "=" + value + "\r\n"; };
    line("login", Login());
    line("name", W("Бродяга с дальних земель"));
    line("id", "1000190");
    line("klan", "");
    line("rank", "");
    line("align", "3");
    line("gamecity", cityCaption);
    line("gamecity_url", "http://" + cityHost);
    line("room_name", W(rooms[step]));
    line("date_registry", "01.09.2023");
    line("login_online", W(step == 0 ? "Персонаж не в игре" : "Персонаж сейчас в игре"));
    // Only the battle step carries a battle id. Every other step writes an empty value.
    line("battle_id", step == 3 ? "1765000500.7731" : "");
    line("sex", "0");
    line("zodiac", "9");
    line("img", "0");
    line("level", "6");
    static const char* names[6] = {"str", "dex", "inst", "power", "intel", "wis"};
    static const int stats[6] = {9, 11, 8, 9, 0, 0};
    // Each stat appears twice, first under an underscore-prefixed key and then under its bare key,
    // with the same number.
    for (int i = 0; i < 6; ++i) line(std::string("_") + names[i], std::to_string(stats[i]));
    for (int i = 0; i < 6; ++i) line(names[i], std::to_string(stats[i]));
    line("HP", "54/54");
    line("pet_type", "");
    line("pet_name", "");
    line("pet_level", "");
    line("objects", "");
    return t;
}

}  // namespace qvdemo
