/*
 * Answers each request by its host and path. Handle picks a site folder with FolderOf, cleans the
 * path with SafePath, then sends city hosts to City and other hosts to sample pages, the update
 * offer, the order office or plain files. City builds one map of %KEY% values per request from the
 * character in the "battle" cookie (CharacterValues, then FillVitals). It lets Fights and then
 * CityServices claim a path first; otherwise it fills a template from the city folder with Page.
 * Game state lives in world_, rooms_, battles_, wanderer_ and vitals_, which requests change as
 * they pass, while templates and files are read from disk anew on every request.
 */
#include "SiteRouter.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "BattleApplication.h"
#include "CityServices.h"
#include "OrderOffice.h"
#include "UpdateOffer.h"
#include "UrlText.h"

namespace qvdemo {

namespace fs = std::filesystem;

namespace {

const char* kPageType = "text/html; charset=windows-1251";
const char* kTextType = "text/plain; charset=windows-1251";

// The size check comes first so that compare is never given a start before the beginning of text;
// an empty tail always matches.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The extension is lowered first, so "Photo.JPG" gives image/jpeg; a file with no known extension
// goes out as application/octet-stream.
std::string ContentTypeOf(const std::string& path) {
    const std::string ext = UrlText::LowerAscii(fs::path(path).extension().string());
    if (ext == ".html" || ext == ".htm") return kPageType;
    if (ext == ".gif") return "image/gif";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".ico") return "image/x-icon";
    if (ext == ".js") return "application/javascript; charset=windows-1251";
    if (ext == ".css") return "text/css; charset=windows-1251";
    if (ext == ".txt") return kTextType;
    if (ext == ".xml") return "text/xml; charset=windows-1251";
    return "application/octet-stream";
}

// rfind from position 0 only tests the prefix; File uses this to let images be cached.
bool IsImage(const std::string& contentType) { return contentType.rfind("image/", 0) == 0; }

std::string HttpDate(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return buf;
}

// Reads the file as raw bytes; false only when it cannot be opened, and out is then left
// unchanged.
bool ReadWhole(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Replaces %KEY% markers in one pass, so inserted values are never scanned again.
std::string Fill(const std::string& text, const std::map<std::string, std::string>& values) {
    // A marker is '%', one or more of A-Z or '_', then '%'; only keys found in values are replaced
    // and everything else is copied byte by byte. With values {HP:"30"}, "%HP%/%X% 50%" gives
    // "30/%X% 50%".
    std::string out;
    out.reserve(text.size() + 256);
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '%') {
            size_t j = i + 1;
            while (j < text.size() && ((text[j] >= 'A' && text[j] <= 'Z') || text[j] == '_')) ++j;
            // j > i + 1 needs at least one name character, so "%%" is copied as is. An unknown
            // marker copies only its opening '%', so its closing '%' may start the next marker:
            // "%X%HP%" gives "%X30".
            if (j < text.size() && j > i + 1 && text[j] == '%') {
                auto it = values.find(text.substr(i + 1, j - i - 1));
                if (it != values.end()) {
                    out += it->second;
                    i = j + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

// A trailing newline is always added; Handle overwrites the body when it needs an exact answer.
HttpResponse Plain(int status, const std::string& text) {
    HttpResponse r;
    r.status = status;
    r.contentType = kTextType;
    r.body = text + "\n";
    return r;
}

HttpResponse Redirect(const std::string& location) {
    HttpResponse r;
    r.status = 302;
    r.contentType = kPageType;
    r.headers.emplace_back("Location", location);
    r.headers.emplace_back("Cache-Control", "no-cache");
    return r;
}

// A missing field and an empty one both come back as "", so callers cannot tell them apart.
std::string Field(const std::map<std::string, std::string>& fields, const std::string& name) {
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

// The game's registrable domain of a host ("arenagame.com" or "arenagame.ru").
std::string CookieDomain(const std::string& host) {
    // Any host ending in ".arenagame.ru" gets that domain and every other host gets arenagame.com,
    // so a cookie set on one city host reaches every host of the same domain.
    return EndsWith(host, ".arenagame.ru") ? "arenagame.ru" : "arenagame.com";
}

}  // namespace

// battles_ is built from world_, which the class declares before it, so world_ is already
// constructed at that point.
SiteRouter::SiteRouter(fs::path root, fs::path fixtures)
    : root_(std::move(root)), fixtures_(std::move(fixtures)), battles_(world_) {}

HttpResponse SiteRouter::Fixture(const std::string& path, const Fields& query, const std::string& rawQuery) const {
    // The sample page of the kind that the address stands for; "file=NAME" picks a sample
    // page (or a battle statistics sample beside the pages) by name.
    std::string kind;
    // Handle only calls this for paths starting "/fixture/", so page keeps its leading slash:
    // "/fixture/ch.pl" gives "/ch.pl".
    const std::string page = path.substr(std::string("/fixture").size());
    auto has = [&query](const char* name) { return query.count(name) != 0; };
    if (page == "/buttons.pl") kind = rawQuery.rfind("list", 0) == 0 ? "kind03-" : "kind00-";
    else if (page == "/ch.pl") kind = Field(query, "autofluder") == "1" ? "kind05-" : "kind04-";
    else if (page == "/ch_r.pl") kind = "kind04-";
    else if (page == "/logs.pl") kind = "kind06-";
    else if (page == "/clans.pl") kind = "kind07-";
    else if (page == "/main.pl") kind = has("alch_list") ? "kind18-" : "kind08-";
    else if (page == "/shop.pl") kind = "kind09-";
    else if (page == "/zayavka.pl") kind = "kind10-";
    else if (page == "/dungeon.pl") kind = "kind11-";
    else if (page == "/inf.pl") kind = has("affair") ? "kind17-" : "kind16-";
    else if (page == "/house.pl") kind = "kind19-";
    else if (page == "/Battle.html") kind = "kind21-";
    else if (page == "/Framework.html") kind = "kind22-";
    else if (page == "/smiles.html") kind = "kind23-";
    else if (page == "/forum.pl") kind = "kind24-";
    // The name may hold only lowercase letters, digits, '_' and '-', so it can name neither a
    // folder nor an extension; anything else gets 404 before the disk is touched.
    std::string name = Field(query, "file");
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return Plain(404, "Not found");
    std::error_code ec;
    fs::path found;
    if (!name.empty()) {
        // The sample pages folder is searched before the "battles" folder beside it; the
        // found.empty() test keeps the first hit.
        for (const fs::path& dir : {fixtures_, fixtures_.parent_path() / "battles"})
            if (found.empty() && fs::is_regular_file(dir / (name + ".html"), ec)) found = dir / (name + ".html");
    } else if (!kind.empty() && fs::is_directory(fixtures_, ec)) {
        // Each file whose name starts with the kind prefix overwrites found, so with several
        // matches the one listed last wins; a listing error leaves found empty.
        for (const auto& entry : fs::directory_iterator(fixtures_, ec))
            if (entry.path().filename().string().rfind(kind, 0) == 0) found = entry.path();
    }
    std::string body;
    // This also gives 404 for a page with no kind and no "file" value.
    if (found.empty() || !ReadWhole(found, body)) return Plain(404, "Not found");
    HttpResponse res;
    res.contentType = kPageType;
    res.headers.emplace_back("Cache-Control", "no-cache");
    res.body = std::move(body);
    return res;
}

// All comparisons here are exact and case-sensitive.
std::string SiteRouter::FolderOf(const std::string& host) {
    if (host == "home.quovant.example") return "home";
    // A host outside the game, for checking that its pages cannot reach the client.
    if (host == "outside.example.net") return "outside";
    // The order's office site with the battle log analyzer page.
    if (host == "www.orvane-order.org" || host == "orvane-order.org") return "order";
    // Strips the game domain: "suncity.arenagame.ru" gives "suncity". The bare "arenagame.com"
    // lacks the leading dot, so name stays empty and the host is unknown.
    std::string name;
    for (const char* domain : {".arenagame.com", ".arenagame.ru"})
        if (EndsWith(host, domain)) name = host.substr(0, host.size() - std::string(domain).size());
    if (name.empty()) return {};
    if (name == "www") return "www";
    if (name == "img") return "img";
    if (name == "lib") return "lib";
    if (name == "forum") return "forum";
    // A name that still holds a dot, such as "a.suncity", is a deeper subdomain and is refused
    // instead of being served as a city.
    if (name.find('.') != std::string::npos) return {};
    // Every other host of the game is a city (capitalcity, suncity, dungeon ...).
    return "city";
}

std::string SiteRouter::SafePath(const std::string& rawPath) {
    // Only absolute paths pass; "" and "index.html" give empty.
    if (rawPath.empty() || rawPath[0] != '/') return {};
    // Decoding comes before the checks, so "%2E%2E" is caught as ".."; '+' stays '+' in a path.
    const std::string path = UrlText::Decode(rawPath, false);
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return {};
    size_t start = 1;
    // Checks each segment between slashes: "/a/../b" and "/./x" fail, while empty segments such as
    // those in "//x" or a trailing "/" pass. For "/" the only segment is empty and the loop ends
    // at once.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        const std::string segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment == ".." || segment == ".") return {};
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return path;
}

HttpResponse SiteRouter::File(const std::string& folder, const std::string& path) const {
    // substr(1) drops the leading slash so the join stays below root_/folder; "/" maps to the
    // folder itself and then to its index.html.
    fs::path file = root_ / folder / fs::path(path.substr(1));
    std::error_code ec;
    if (fs::is_directory(file, ec)) file /= "index.html";
    // A link inside the site folder may not lead out of it either.
    const fs::path base = fs::weakly_canonical(root_ / folder, ec);
    const fs::path real = fs::weakly_canonical(file, ec);
    const std::string b = base.string(), r = real.string();
    // Both paths are resolved, so ".." and links are followed. The result must equal base or go on
    // with '/', so a base ".../city" does not accept ".../city2/x"; an error from the second
    // resolve also gives 403.
    if (ec || r.compare(0, b.size(), b) != 0 || (r.size() > b.size() && r[b.size()] != '/'))
        return Plain(403, "Forbidden");
    std::string body;
    // A directory without index.html ends here as 404.
    if (!fs::is_regular_file(real, ec) || !ReadWhole(real, body)) return Plain(404, "Not found");
    HttpResponse res;
    res.contentType = ContentTypeOf(real.string());
    res.body = std::move(body);
    const auto mtime = fs::last_write_time(real, ec);
    if (!ec) {
        // The file clock may differ from the system clock, so the time is shifted by the gap
        // between the two clocks' current readings and cut to whole seconds.
        const auto sys = std::chrono::time_point_cast<std::chrono::seconds>(
            mtime - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
        res.headers.emplace_back("Last-Modified", HttpDate(std::chrono::system_clock::to_time_t(sys)));
    }
    // Images may be kept for 86400 seconds (one day); every other file must be fetched again.
    res.headers.emplace_back("Cache-Control", IsImage(res.contentType) ? "public, max-age=86400" : "no-cache");
    return res;
}

HttpResponse SiteRouter::Page(const std::string& folder, const std::string& file, const Fields& values,
                              int status) const {
    std::string text;
    // A missing template gives 500 with the folder and file named in the text.
    if (!ReadWhole(root_ / folder / file, text)) return Plain(500, "Missing page " + folder + "/" + file);
    HttpResponse res;
    res.status = status;
    res.contentType = kPageType;
    res.headers.emplace_back("Cache-Control", "no-cache");
    res.body = Fill(text, values);
    return res;
}

std::string SiteRouter::Me(const HttpRequest& request) const {
    // Login stores the name URL-encoded, so it is decoded here with '+' as space. No cookie, or a
    // name IsValidName rejects, gives empty, which City treats as a guest.
    const std::string name = UrlText::Decode(UrlText::CookieValue(request.cookie, "battle"), true);
    return GameWorld::IsValidName(name) ? name : std::string();
}

SiteRouter::Fields SiteRouter::CharacterValues(const std::string& login, const std::string& host) const {
    Fields v;
    v["HOST"] = host;
    v["CITY"] = GameWorld::CityCaption(host);
    // First host label: "capitalcity.arenagame.com" gives "capitalcity". A host with no dot is
    // used whole, because substr(0, npos) takes everything.
    v["CITYWORD"] = host.substr(0, host.find('.'));
    v["ROOM"] = rooms_.RoomOf(login);
    v["LOGIN"] = login;
    // The login is given in three forms: raw for HTML text, quoted for script strings and encoded
    // for addresses.
    v["LOGIN_JS"] = UrlText::JsQuote(login);
    v["LOGIN_URL"] = UrlText::Encode(login);
    const GameCharacter* c = world_.Find(login);
    GameCharacter none;
    // An unknown login, such as the guest caption, reads a default character, so every key is
    // still set.
    if (!c) c = &none;
    v["ID"] = std::to_string(c->id);
    v["LEVEL"] = std::to_string(c->level);
    // An empty align is sent as "0".
    v["ALIGN"] = c->align.empty() ? "0" : c->align;
    v["KLAN"] = c->klan;
    v["RANK"] = c->rank;
    v["REALNAME"] = c->realName;
    v["HPMAX"] = std::to_string(c->hpMax);
    v["IMAGE"] = c->image;
    // Derived from id only: id times 2654435761, modulo 1000000, after "d"; id 1 gives "d435761".
    v["SD4"] = "d" + std::to_string((c->id * 2654435761u) % 1000000u);
    return v;
}

HttpResponse SiteRouter::Handle(const HttpRequest& request) {
    const std::string folder = FolderOf(request.host);
    if (folder.empty()) return Plain(404, "Unknown host " + request.host);
    const std::string path = SafePath(request.path);
    // The path is checked before the method, so a bad path with a bad method gets 403, not 405.
    if (path.empty()) return Plain(403, "Forbidden");
    // HEAD is routed exactly like GET here.
    if (request.method != "GET" && request.method != "POST" && request.method != "HEAD")
        return Plain(405, "Method not allowed");
    const Fields query = UrlText::ParseForm(request.query);

    // Sample pages exist only on city and forum hosts. This test comes before City so that the
    // city's own routes cannot take "/fixture/" paths.
    if ((folder == "city" || folder == "forum") && path.rfind("/fixture/", 0) == 0)
        return Fixture(path, query, request.query);
    if (folder == "city") return City(request, path, query);
    if (folder == "home" && path == "/check.php") {
        // No newer version of the client (an empty answer) unless the demo offers an update.
        HttpResponse r = Plain(200, "");
        r.body = UpdateOffer::VersionAnswer(UpdateOffer::Mode());
        return r;
    }
    // In "tampered" mode the update and its signature come from the tampered copies; every other
    // home path is a plain file.
    if (folder == "home") return File(folder, UpdateOffer::FilePath(UpdateOffer::Mode(), path));
    // No values are given, so any markers in the forum template are sent as written.
    if (folder == "forum" && (path == "/" || path == "/forum.pl")) return Page("forum", "forum.html", {});
    // The office claims its own paths first; only then are login.php and plain files tried.
    if (folder == "order")
        if (auto page = OrderOffice::Route(path, query)) return Page(folder, page->file, page->values, page->status);
    if (folder == "order" && path == "/login.php") {
        // The office login the client may post at start: accepted, the answer is not read.
        HttpResponse r = Plain(200, "OK");
        return r;
    }
    // www, img, lib, outside and unclaimed forum and order paths are all plain files.
    return File(folder, path);
}

HttpResponse SiteRouter::Login(const HttpRequest& request, const Fields& form) {
    const std::string login = Field(form, "login");
    const std::string password = Field(form, "psw");
    // Built with an empty login, so the form page shows no character.
    Fields values = CharacterValues("", request.host);
    // Any valid name with a non-empty password is accepted; the password is never checked.
    if (!GameWorld::IsValidName(login) || password.empty()) {
        values["ERROR"] = W("Неверный логин или пароль.");
        return Page("city", "index.html", values);
    }
    // Every fictional account may enter; the name becomes the session's login cookie.
    world_.Enter(login);
    const std::string domain = CookieDomain(request.host);
    // The frameset request it leads to calls Enter again with the cookie's login.
    HttpResponse r = Redirect("/buttons.pl?battle=0");
    // "battle" carries the encoded login that Me reads back; "city" records the host that was
    // entered. Both use the shared domain and Path=/.
    r.headers.emplace_back("Set-Cookie", "battle=" + UrlText::Encode(login) + "; Domain=" + domain + "; Path=/");
    r.headers.emplace_back("Set-Cookie", "city=" + request.host + "; Domain=" + domain + "; Path=/");
    return r;
}

HttpResponse SiteRouter::City(const HttpRequest& request, const std::string& path, const Fields& query) {
    const std::string me = Me(request);
    const std::string host = request.host;
    auto has = [&query](const char* name) { return query.count(name) != 0; };
    // Without a login cookie the values are built for a fixed guest caption.
    Fields values = CharacterValues(me.empty() ? W("Гость") : me, host);
    // ERROR is defined empty so %ERROR% in a template vanishes instead of showing.
    values["ERROR"] = "";
    FillVitals(me, values);
    // Fights runs first. For a logged-in character it answers application confirmations,
    // /Battle.html and /main.pl with "look" or "use"; for a guest it returns nothing.
    if (auto fought = Fights(request, path, query, me, values)) return *fought;

    if (path == "/" || path == "/index.html") return Page("city", "index.html", values);
    if (path == "/enter.pl") {
        // The login form may arrive as a POST body or in the query.
        Fields form = request.method == "POST" ? UrlText::ParseForm(request.body) : query;
        return Login(request, form);
    }
    if (path == "/exit.pl") {
        HttpResponse r = Redirect("/");
        // An empty value with a past expiry removes the login cookie; the "city" cookie is left
        // alone.
        r.headers.emplace_back("Set-Cookie", "battle=; Domain=" + CookieDomain(host) +
                                                 "; Path=/; Expires=Sat, 01 Jan 2000 00:00:00 GMT");
        return r;
    }
    if (path == "/buttons.pl") {
        // The raw query is tested by prefix, so "list", "listall" and "battle=0" are all matched.
        if (request.query.rfind("list", 0) == 0) return Page("city", "online.html", values);
        if (request.query.rfind("battle", 0) == 0) {
            if (me.empty()) return Redirect("/");
            world_.Enter(me);
            return Page("city", "frameset.html", values);
        }
        return Plain(404, "Not found");
    }
    if (path == "/ch.pl" || path == "/ch_r.pl") {
        // Only a valid name is put into the script, any other becomes "?".
        if (has("ignore")) {
            const std::string who = Field(query, "ignore");
            return Page("city", "chat_script.html",
                        {{"SCRIPT", "top.am('" + UrlText::JsQuote(W("<font color=red>Внимание!</font> ") +
                                                                  (GameWorld::IsValidName(who) ? who : "?") +
                                                                  W(" добавлен в игнор.")) +
                                        "',2);\n"}});
        }
        std::string script;
        if (me.empty()) {
            script = "top.am('" + UrlText::JsQuote(W("<font color=red>Внимание!</font> Вы не вошли в игру.")) +
                     "',2);\n";
        } else {
            // A missing or non-numeric lid reads as 0.
            const std::uint64_t lid = std::strtoull(Field(query, "lid").c_str(), nullptr, 10);
            script = world_.ChatPoll(me, lid, Field(query, "text"), rooms_.RoomOf(me)) +
                     world_.OnlineCalls(me, rooms_.RoomOf(me));
        }
        // /ch.pl sends the script bare as the body, while /ch_r.pl wraps it in the
        // chat_script.html template.
        if (path == "/ch.pl") {
            HttpResponse r;
            r.contentType = kPageType;
            r.headers.emplace_back("Cache-Control", "no-cache");
            r.body = script;
            return r;
        }
        return Page("city", "chat_script.html", {{"SCRIPT", script}});
    }
    // CityServices comes before the pages below, so it can take any of their paths.
    if (auto page = CityServices::Route(request, path, query, me, values))
        return Page("city", page->file, page->values, page->status);
    if (path == "/main.pl") {
        if (has("alch_list")) return Page("city", "alchlist.html", values);
        // A step through an exit: the room the character reaches, with a bar that fills
        // before the next step may be taken.
        if (has("path") && !me.empty()) {
            // A failed step leaves the character where it was; ROOM is read after the step and
            // MESSAGE shows why nothing moved.
            const bool moved = rooms_.Move(me, Field(query, "path"));
            values["ROOM"] = rooms_.RoomOf(me);
            values["MESSAGE"] = moved ? "" : W("Отсюда туда не пройти.");
            std::string exits;
            // An exit {path "1.100", to "Hall"} becomes <li><a
            // href="/main.pl?path=1.100">Hall</a></li>.
            for (const RoomMap::Exit& e : RoomMap::Exits(values["ROOM"]))
                exits += "<li><a href=\"/main.pl?path=" + e.path + "\">" + e.to + "</a></li>";
            values["EXITS"] = exits;
            return Page("city", "room.html", values);
        }
        // The elixirs section of the inventory (the client's quick-use menus read it).
        if (Field(query, "edit") == "3") return Page("city", "main_elixirs.html", values);
        return Page("city", "main.html", values);
    }
    if (path == "/shop.pl") return Page("city", "shop.html", values);
    if (path == "/house.pl") {
        values["ROOMNO"] = Field(query, "room");
        return Page("city", "house.html", values);
    }
    if (path == "/clans.pl") return Page("city", "clans.html", values);
    if (path == "/dungeon.pl") return Page("city", "dungeon.html", values);
    if (path == "/exchange.pl") return Page("city", "exchange.html", values);
    if (path == "/head.pl") return Page("city", "head.html", values);
    if (path == "/zayavka.pl") {
        // Confirmation posts were already redirected by Fights, so a POST here is a new
        // application that Describe may accept.
        if (request.method == "POST" && !me.empty() &&
            BattleApplication::Describe(UrlText::ParseForm(request.body), me, values))
            return Page("city", "zayavka_open.html", values);
        if (!has("logs")) return Page("city", "zayavka.html", values);
        std::string filter = Field(query, "filter");
        // A missing or invalid filter falls back to the viewer's own login; for a guest that is
        // empty, so BATTLES and NEXT stay empty.
        if (!GameWorld::IsValidName(filter)) filter = me;
        std::string date = Field(query, "logs");
        // A missing or non-numeric "from" is 0.
        const int from = std::atoi(Field(query, "from").c_str());
        values["FILTER"] = filter;
        values["DATE"] = BattleLogs::DateText(date);
        values["BATTLES"] = filter.empty() ? std::string() : battles_.ListScript(filter, date, from);
        values["NEXT"] = "";
        // The link advances "from" by one page, from 0 to kPerPage, and appears only when
        // BattleLogs reports more entries.
        if (!filter.empty() && battles_.HasNextPage(filter, date, from))
            values["NEXT"] = "<TD align=right><A HREF=\"zayavka.pl?logs=" + UrlText::Encode(date) + "&filter=" +
                             UrlText::Encode(filter) + "&from=" + std::to_string(from + BattleLogs::kPerPage) + "\">" +
                             W("следующая страница »»") + "</A>&nbsp;</TD>";
        return Page("city", "zayavka_logs.html", values);
    }
    if (path == "/logs.pl") {
        std::string id = Field(query, "log");
        // The id may hold only digits and dots: "12.3" is kept, while "12a" is cleared and gets
        // the 404 page.
        for (char c : id)
            if (!((c >= '0' && c <= '9') || c == '.')) {
                id.clear();
                break;
            }
        if (id.empty()) return Page("city", "logs_none.html", values, 404);
        values["LOG_ID"] = id;
        if (has("analiz2")) {
            values["STATS"] = battles_.StatsBlock(id);
            return Page("city", "logs_stats.html", values);
        }
        values["LOG"] = battles_.LogBlock(id);
        return Page("city", "logs.html", values);
    }
    if (path == "/inf.pl") {
        std::string login = Field(query, "login");
        // "inf.pl?Name" has no '=', so the whole query is taken as the login, decoded with '+' as
        // space.
        if (login.empty() && !request.query.empty() && request.query.find('=') == std::string::npos)
            login = UrlText::Decode(request.query, true);  // "inf.pl?Name"
        if (has("short")) {
            HttpResponse r;
            r.contentType = kTextType;
            r.headers.emplace_back("Cache-Control", "no-cache");
            // The wanderer's login is answered by wanderer_; every other login, known or not, goes
            // to world_.
            r.body = login == Wanderer::Login() ? wanderer_.NextShortInfo(host, GameWorld::CityCaption(host))
                                                : world_.ShortInfo(login, host);
            return r;
        }
        if (!world_.Find(login)) return Page("city", "inf_none.html", values, 404);
        // The values are built for the viewed character, so they lack the viewer's HP, MANA and
        // ERROR.
        Fields info = CharacterValues(login, host);
        if (has("affair")) return Page("city", "inf_affair.html", info);
        return Page("city", "inf.html", info);
    }
    // An unhandled .pl address gets 404 without any disk lookup, so script names never fall
    // through to files.
    if (EndsWith(path, ".pl")) return Plain(404, "Not found");
    return File("city", path);
}

}  // namespace qvdemo
