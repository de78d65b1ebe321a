/*
 * Holds the demo game's people and builds the texts the site sends about them. The constructor
 * fills a fixed list of residents. Enter copies a resident, or makes a newcomer, into the entered
 * map the first time a valid name arrives, and Find looks in that map before the residents.
 * ChatPoll and OnlineCalls build JavaScript calls for the chat and online frames. They share the
 * poll counter, so the round of remarks and who is away move on together with each poll.
 */
#include "GameWorld.h"

#include <ctime>
#include <cstdio>

#include "UrlText.h"

namespace qvdemo {

namespace {

// The image is "m" or "f" by sex plus zodiac modulo 4, e.g. sex 1 and zodiac 7 give "f3"; stats
// are copied in the order given.
GameCharacter Resident(const char* login, const char* realName, std::uint32_t id, const char* align,
                       const char* klan, const char* rank, int level, int sex, int zodiac,
                       std::initializer_list<int> stats, int hp, const char* objects) {
    GameCharacter c;
    c.login = W(login);
    c.realName = W(realName);
    c.id = id;
    c.align = align;
    c.klan = W(klan);
    c.rank = W(rank);
    c.level = level;
    c.sex = sex;
    c.zodiac = zodiac;
    c.image = sex ? "f" + std::to_string(zodiac % 4) : "m" + std::to_string(zodiac % 4);
    int i = 0;
    for (int s : stats) c.stats[i++] = s;
    c.hpMax = hp;
    c.objects = W(objects);
    return c;
}

// Local time as HH:MM, the stamp in front of each chat line.
std::string Clock() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
    return buf;
}

// Tags in a sent line show as text, and bytes below 32 are dropped; bytes from 128 up are kept
// because the test is on unsigned char.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else if (static_cast<unsigned char>(c) >= 32) out += c;
    }
    return out;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that itself contains from is
    // not replaced again.
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

// Kinds of chat lines, handed to the chat frame with each line.
enum LineKind { kPublic = 0, kPrivate = 1, kSystem = 2 };

struct LineTemplate {
    LineKind kind;
    const char* sender;  // UTF-8; empty for system lines
    const char* text;    // UTF-8 HTML; {me} is the poller
};

// The chat's round of remarks; {me} stands for the character who polls.
const LineTemplate kRound[] = {
    {kPublic, "Ветерок", "Всем доброго дня! Кто идёт в подземелье?"},
    {kPrivate, "Сова", "<font color=red>private [{me}]</font> Привет! Заходи к нам в клан, у нас весело :)"},
    {kSystem, "", "<font color=red>Внимание!</font> Персонаж <b>Мрак</b> вступил в поединок."},
    {kPublic, "Тихон", "to [{me}] есть лишние эликсиры?"},
    {kPrivate, "Мрак", "<font color=red>private [{me}, Сова]</font> сбор у ворот через 5 минут: [Ветерок, Сова] [ Тихон ]"},
    {kPublic, "Ласточка", "Продам щит стража, недорого."},
    {kSystem, "", "<font color=red>Внимание!</font> В 20:00 на арене начнётся турнир."},
    {kPrivate, "Ветерок", "<font color=red>private [{me}]</font> Спасибо за помощь в бою!"},
    {kPublic, "Бурый Медведь", "to [Сова, Мрак] вы где?"},
    {kPrivate, "Сова", "<font color=red>private [klan-1]</font> Клан, сбор в замке!"},
};

}  // namespace

GameWorld::GameWorld() {
    // Arguments follow Resident's order: login, real name, id, align, klan, rank, level, sex,
    // zodiac, six stats, HP, and objects as comma-separated id=name entries.
    residents_.push_back(Resident("Ветерок", "Степан", 1000101, "1.5", "Стражи", "Страж", 8, 0, 3,
                                  {15, 12, 10, 11, 0, 0}, 350,
                                  "20001=Клинок рассвета +5\\nУрон: 10-14,20002=Щит стража,20003=Шлем путника"));
    residents_.push_back(Resident("Сова", "Ольга", 1000102, "3.01", "Тёмный лес", "Глава", 9, 1, 7,
                                  {10, 16, 14, 12, 5, 0}, 420,
                                  "20011=Кинжал ночи +3\\nУрон: 6-9,20012=Плащ тени"));
    residents_.push_back(Resident("Мрак", "", 1000103, "3.5", "", "", 10, 0, 11, {20, 10, 10, 15, 0, 0}, 510,
                                  "20021=Топор лесоруба +7\\nУрон: 12-18"));
    residents_.push_back(Resident("Тихон", "Тихон", 1000104, "7", "Стражи", "", 7, 0, 5, {12, 10, 9, 10, 0, 0},
                                  300, ""));
    residents_.push_back(Resident("Ласточка", "Мария", 1000105, "2", "", "", 8, 1, 2, {9, 14, 15, 10, 3, 2}, 340,
                                  "20031=Лук ветра"));
    residents_.push_back(Resident("Бурый Медведь", "", 1000106, "0", "Берлога", "", 11, 0, 9,
                                  {25, 9, 8, 20, 0, 0}, 600, "20041=Дубина +2\\nУрон: 10-20,20042=Шкура"));
    residents_.push_back(Resident("Рыжая", "", 1000107, "1.1", "", "", 6, 1, 12, {8, 12, 12, 8, 0, 0}, 240,
                                  ""));
    GameCharacter bot = Resident("Страж ворот", "", 900001, "0", "", "", 8, 0, 1, {14, 14, 14, 14, 0, 0}, 400,
                                 "");
    // The bot flag keeps this resident out of the online list and makes it offline in the short
    // info unless it has entered.
    bot.bot = true;
    residents_.push_back(bot);
    // Only the first resident has a pet, so only its short info fills the pet values.
    residents_[0].petType = W("волк");
    residents_[0].petName = W("Серый");
    residents_[0].petLevel = 4;
}

bool GameWorld::IsValidName(const std::string& name) {
    // Length is counted in bytes; besides ASCII letters, digits, blank, '-' and '_', bytes from
    // 0xC0 up and the bytes 0xA8 and 0xB8 pass.
    if (name.size() < 2 || name.size() > 30) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    for (unsigned char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                  c == '-' || c == '_' || c >= 0xC0 || c == 0xA8 || c == 0xB8;
        if (!ok) return false;
    }
    return true;
}

GameCharacter GameWorld::Newcomer(const std::string& name) const {
    GameCharacter c;
    c.login = name;
    // FNV-1a over the name's bytes makes the same name always get the same id, in
    // 2000000..2899999, and zodiac, in 1..12.
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    c.id = 2000000 + h % 900000;
    // A newcomer named "Модератор ..." is one of the light order's moderators (its pages and menu).
    c.align = name.rfind(W("Модератор"), 0) == 0 ? "1.5" : "0";
    c.level = 8;
    c.zodiac = static_cast<int>(h % 12) + 1;
    c.image = "m0";
    int stats[6] = {12, 12, 12, 12, 0, 0};
    for (int i = 0; i < 6; ++i) c.stats[i] = stats[i];
    c.hpMax = 360;
    c.objects = W("20051=Меч новичка +1\\nУрон: 5-8,20052=Рубаха");
    return c;
}

void GameWorld::Enter(const std::string& name) {
    // Invalid names and repeat entries are ignored, so a character keeps the record made on its
    // first entry.
    if (!IsValidName(name) || entered_.count(name)) return;
    for (const auto& r : residents_)
        if (r.login == name) {
            entered_[name] = r;
            return;
        }
    entered_[name] = Newcomer(name);
}

bool GameWorld::HasEntered(const std::string& name) const { return entered_.count(name) != 0; }

const GameCharacter* GameWorld::Find(const std::string& login) const {
    // Entered characters shadow residents of the same login; entered_ is a std::map, so returned
    // pointers stay valid as others enter.
    auto it = entered_.find(login);
    if (it != entered_.end()) return &it->second;
    for (const auto& r : residents_)
        if (r.login == login) return &r;
    return nullptr;
}

std::string GameWorld::DefaultRoom() { return W("Зал воинов"); }

std::string GameWorld::CityCaption(const std::string& host) {
    static const std::pair<const char*, const char*> kCities[] = {
        {"capitalcity", "Столица"},         {"suncity", "Солнечный город"},
        {"mooncity", "Лунный город"},       {"rivercity", "Речной город"},
        {"stonecity", "Каменный город"},    {"frostcity", "Морозный город"},
        {"ambercity", "Янтарный город"},    {"stormcity", "Грозовой город"},
        {"emeraldcity", "Изумрудный город"}, {"newcapitalcity", "Новая столица"},
        {"dungeon", "Подземелье"},
    };
    // The host's first label picks the caption, e.g. "suncity.arenagame.com" gives "suncity"; an
    // unknown label is returned as it is.
    const std::string word = host.substr(0, host.find('.'));
    for (const auto& [label, caption] : kCities)
        if (word == label) return W(caption);
    return word;
}

std::string GameWorld::ShortInfo(const std::string& login, const std::string& cityHost) const {
    const GameCharacter* c = Find(login);
    if (!c) return {};
    // Characters who have not entered still count as online, except bots and "Рыжая".
    const bool online = HasEntered(login) || (!c->bot && c->login != W("Рыжая"));
    const bool inBattle = c->login == W("Мрак");
    std::string city = cityHost.empty() ? std::string("capitalcity.arenagame.com") : cityHost;
    std::string t;
    auto line = [&t](const std::string& key, const std::string& value) { t += key + "=" + value + "\r\n"; };
    line("login", c->login);
    line("name", c->realName);
    line("id", std::to_string(c->id));
    line("klan", c->klan);
    line("rank", c->rank);
    line("align", c->align);
    line("gamecity", CityCaption(city));
    line("gamecity_url", "http://" + city);
    line("room_name", online ? DefaultRoom() : std::string());
    line("date_registry", "12.03.2024");
    line("login_online", online ? W("Персонаж сейчас в игре") : W("Персонаж не в игре"));
    line("battle_id", inBattle ? "1765000000.4821" : "");
    line("sex", std::to_string(c->sex));
    line("zodiac", std::to_string(c->zodiac));
    line("img", c->image);
    line("level", std::to_string(c->level));
    static const char* names[6] = {"str", "dex", "inst", "power", "intel", "wis"};
    for (int i = 0; i < 6; ++i) line(std::string("_") + names[i], std::to_string(c->stats[i]));
    // Underscored keys carry the natural stats, and plain keys add 2 for anyone with objects:
    // natural strength 15 gives _str=15 and str=17.
    for (int i = 0; i < 6; ++i) line(names[i], std::to_string(c->stats[i] + (c->objects.empty() ? 0 : 2)));
    line("HP", std::to_string(c->hpMax) + "/" + std::to_string(c->hpMax));
    line("pet_type", c->petType);
    line("pet_name", c->petName);
    // pet_level stays empty without a pet rather than showing 0.
    line("pet_level", c->petType.empty() ? std::string() : std::to_string(c->petLevel));
    line("objects", c->objects);
    return t;
}

std::string GameWorld::ChatLine(const std::string& me, std::uint64_t n) const {
    // The ten remarks repeat in turn: n = 12 picks the third, a system line.
    const LineTemplate& tpl = kRound[n % (sizeof kRound / sizeof kRound[0])];
    std::string text = W(tpl.text);
    ReplaceAll(text, "{me}", me);
    std::string line = "<font class=date>" + Clock() + "</font> ";
    if (tpl.kind != kSystem) {
        // A resident who plays the demo does not talk to itself: someone else says the line.
        std::string sender = W(tpl.sender);
        // When the sender would be the poller, "Рыжая" speaks instead, or "Тихон" if the poller is
        // "Рыжая".
        if (sender == me) sender = W(me == W("Рыжая") ? "Тихон" : "Рыжая");
        line += "[<SPAN>" + sender + "</SPAN>] ";
    }
    line += text;
    return "top.am('" + UrlText::JsQuote(line) + "'," + std::to_string(tpl.kind) + ");\n";
}

std::string GameWorld::ChatPoll(const std::string& me, std::uint64_t lastId, const std::string& said,
                                const std::string& roomName) {
    // polls_ counts calls from every poller, so the remark and the away resident in OnlineCalls
    // move on for everyone at once.
    ++polls_;
    std::string out;
    auto emit = [&](const std::string& html, int kind) {
        out += "top.am('" + UrlText::JsQuote(html) + "'," + std::to_string(kind) + ");\n";
        // lineId_ counts lines of all pollers together; lastId is only checked for 0, never
        // compared with it.
        ++lineId_;
    };
    const std::string stamp = "<font class=date>" + Clock() + "</font> ";
    if (lastId == 0) {
        // Someone who just entered is greeted by the room and by a friend.
        emit(stamp + W("<font color=red>Внимание!</font> Добро пожаловать, ") + me +
                 W("! Вы в комнате «") + roomName + W("»."),
             kSystem);
        emit(stamp + "[<SPAN>" + W("Ветерок") + "</SPAN>] <font color=red>private [" + me + "]</font> " +
                 W("Привет, ") + me + W("! Рад видеть тебя в игре."),
             kPrivate);
    }
    if (!said.empty()) {
        std::string text = HtmlEscape(said);
        int kind = kPublic;
        // A line starting "private [" gets its bracketed part coloured red and goes out as
        // private; without ']' it stays private but uncoloured.
        if (text.rfind("private [", 0) == 0) {
            size_t close = text.find(']');
            if (close != std::string::npos)
                text = "<font color=red>" + text.substr(0, close + 1) + "</font>" + text.substr(close + 1);
            kind = kPrivate;
        }
        emit(stamp + "[<SPAN>" + me + "</SPAN>] " + text, kind);
    }
    // ChatLine gets the count before this poll, so the first poll shows the first remark.
    out += ChatLine(me, polls_ - 1);
    ++lineId_;
    // chat_lid reports the running total: a first-ever poll with a sent line emits greeting,
    // welcome, own line and remark, leaving 4.
    out += "top.chat_lid=" + std::to_string(lineId_) + ";\n";
    return out;
}

std::string GameWorld::WuCall(int num, const GameCharacter& c, int city) {
    char head[64];
    std::snprintf(head, sizeof head, "wu(%d,'", num);
    std::string call = head;
    // Only "Тихон" gets "1" in the seventh argument; the trailing arguments are fixed.
    call += UrlText::JsQuote(c.login) + "'," + std::to_string(c.id) + ",'" + c.align + "','" +
            UrlText::JsQuote(c.klan) + "','" + std::to_string(c.level) + "','0','" +
            (c.login == W("Тихон") ? "1" : "0") + "','" + std::to_string(city) + "','',0,0,'',0,'',0,'',0);\n";
    return call;
}

std::string GameWorld::OnlineCalls(const std::string& me, const std::string& roomName) const {
    std::vector<const GameCharacter*> present;
    if (const GameCharacter* self = Find(me)) present.push_back(self);
    // One resident after another steps out for a poll, so the list changes as the room does.
    const size_t away = residents_.empty() ? 0 : static_cast<size_t>(polls_ % residents_.size());
    for (size_t i = 0; i < residents_.size(); ++i) {
        // Bots and the poller are skipped here, since the poller was already put first.
        if (residents_[i].bot || i == away || residents_[i].login == me) continue;
        present.push_back(&residents_[i]);
    }
    const std::string frame = "top.frames['activeusers'].";
    // The caption counts everyone present, poller included; the frame's list is then cleared and
    // refilled.
    std::string out = frame + "room_name='" + UrlText::JsQuote(roomName) + " (" + std::to_string(present.size()) +
                      ")';\n" + frame + "clear();\n";
    for (const GameCharacter* c : present) out += frame + WuCall(c->login == W("Мрак") ? 1 : 0, *c, 0);
    out += frame + "aua();\n";
    return out;
}

}  // namespace qvdemo
