/*
 * Keeps one game character's record, fills it from the game's key=value info text, and raises
 * notices when its battle or room changes between refreshes. InfoValues splits the text into lines
 * and looks values up by a case-insensitive key. ParseInfo reads every field through it, and the
 * text builders turn the record into script literals or a passport string. Refreshes go through
 * one shared fetch function, installed with SetShortInfoFetch; WorkerFetch makes one that runs a
 * CShortInfo worker. StartRefresh passes the result to ParseInfo and then OnUpdate, unless the
 * record is gone by then.
 */
#include "model/CBKUser.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/MainThreadPoster.h"
#include "core/TQV.h"
#include "model/INoticeSink.h"
#include "core/net/HttpHelpers.h"
#include "pages/PageSnapshot.h"
#include "transfers/CShortInfo.h"
#include "model/ScriptText.h"

namespace qv {

namespace {

// One key=value line per entry, split at CR, LF or CR LF.
std::vector<std::string> InfoLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t b = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            // "a\r\nb\n" gives "a" and "b". CR LF counts as one break and the empty tail after the
            // last break is dropped, while an empty line between two breaks is kept.
            if (i > b || i < text.size())
                lines.emplace_back(text, b, i - b);
            if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            b = i + 1;
        }
    }
    return lines;
}

bool SameKey(const std::string& line, size_t keyLen, const char* key)
{
    // Compares only the first keyLen characters; Text has already made sure the line's "=" comes
    // right after them.
    for (size_t i = 0; i < keyLen; ++i) {
        if (Cp1251::ToLower(static_cast<unsigned char>(line[i])) !=
            Cp1251::ToLower(static_cast<unsigned char>(key[i])))
            return false;
    }
    return true;
}

class InfoValues {
public:
    explicit InfoValues(const std::string& text) : lines_(InfoLines(text)) {}

    // The value of the first line whose part before its first "=" equals key
    // (case-insensitive); "" when there is none.
    std::string Text(const char* key) const
    {
        const size_t keyLen = std::char_traits<char>::length(key);
        for (const std::string& line : lines_) {
            const size_t eq = line.find('=');
            // Skipping lines whose first "=" is not right after keyLen characters means "levelx=1"
            // never matches "level", and SameKey never reads past the line.
            if (eq == std::string::npos || eq != keyLen)
                continue;
            if (SameKey(line, keyLen, key))
                return line.substr(eq + 1);
        }
        return {};
    }

    int32_t Number(const char* key) const { return ReadInt(Text(key)); }

    // A decimal integer with leading blanks allowed; 0 when the text is not one.
    static int32_t ReadInt(const std::string& s)
    {
        size_t i = 0;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
            negative = s[i] == '-';
            ++i;
        }
        // Empty text, or a sign with no digits, gives 0.
        if (i >= s.size())
            return 0;
        int64_t v = 0;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9')
                return 0;
            v = v * 10 + (s[i] - '0');
            // The bound lets -2147483648 through: 2147483648 is accepted while digits are read,
            // then rejected below unless negated. It also keeps v from overflowing on long digit
            // strings.
            if (v > 2147483648LL)
                return 0;
        }
        if (negative)
            v = -v;
        if (v > 2147483647LL)
            return 0;
        return static_cast<int32_t>(v);
    }

private:
    std::vector<std::string> lines_;
};

// Entries are found by pointer, so each literal is converted on its first use in each thread and
// taken from the cache after that.
const std::string& Cp(const char* utf8)
{
    // Literals meet game text in Windows-1251; each is converted once.
    static thread_local std::vector<std::pair<const char*, std::string>> cache;
    for (const auto& [key, value] : cache)
        if (key == utf8)
            return value;
    cache.emplace_back(utf8, Cp1251::FromUtf8(utf8));
    return cache.back().second;
}

CBKUser::ShortInfoFetch& FetchSlot()
{
    // One fetch function shared by every record, empty until SetShortInfoFetch installs one.
    static CBKUser::ShortInfoFetch fetch;
    return fetch;
}

}  // namespace

CBKUser::CBKUser()
{
    // A new record's credit and repay dates both start at today.
    CreditDate = Today();
    RepayDate = CreditDate;
}

double CBKUser::Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::chrono::year_month_day ymd{std::chrono::year{local.tm_year + 1900},
                                          std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                          std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    const auto days = std::chrono::sys_days{ymd}.time_since_epoch().count();
    // For example, 2 Jan 1970 is 1 day after the epoch, giving 25570.
    return static_cast<double>(days + 25569);  // 1 Jan 1970 is day 25569
}

// Copies the game fields and the tracking settings (timer, section, notify flags); stats, pet,
// objects and the personal fields are left unchanged.
void CBKUser::CopyFrom(const CBKUser& o)
{
    Login = o.Login;
    Name = o.Name;
    Id = o.Id;
    Klan = o.Klan;
    Align = o.Align;
    Level = o.Level;
    Rank = o.Rank;
    GameCity = o.GameCity;
    GameCityUrl = o.GameCityUrl;
    Room = o.Room;
    RegDate = o.RegDate;
    LoginOnline = o.LoginOnline;
    Battle = o.Battle;
    TimerEnabled = o.TimerEnabled;
    Section = o.Section;
    Notify = o.Notify;
    TimerMinutes = o.TimerMinutes;
}

void CBKUser::CopyPersonalFrom(const CBKUser& o)
{
    // Only the user's own notes and credit entries, which CopyFrom leaves out.
    Notes = o.Notes;
    CreditKind = o.CreditKind;
    CreditSum = o.CreditSum;
    CreditDate = o.CreditDate;
    RepaySum = o.RepaySum;
    RepayDate = o.RepayDate;
    CreditRepaid = o.CreditRepaid;
}

std::string CBKUser::ParseInfo(const std::string& text)
{
    const InfoValues v(text);

    Login = v.Text("login");
    Name = v.Text("name");
    Id = v.Text("id");
    Align = v.Text("align");
    // A missing align reads as "0", not as empty.
    if (Align.empty())
        Align = "0";
    GameCity = v.Text("gamecity");
    GameCityUrl = v.Text("gamecity_url");

    // Notices compare what the record held before this parse (the previous refresh) with
    // the new values. A battle is reported when the character is in a battle it was not in
    // before, so a long battle does not raise a notice on every refresh.
    std::string notice;
    const std::string newRoom = v.Text("room_name");
    const std::string newBattle = v.Text("battle_id");
    if (Notify[1] && !newBattle.empty() && newBattle != Battle)
        notice += Cp("\r\nВступил в поединок");
    if (Notify[2] && Room.empty() && !newRoom.empty())
        notice += Cp("\r\nВошёл в клуб");
    // With Room "A" and a new room "B", Notify[3] adds a line naming B. A first room after none
    // gives the club entry instead, so the two room notices never both appear.
    if (Notify[3] && !Room.empty() && !newRoom.empty() && newRoom != Room)
        notice += Cp("\r\nПерешёл в ") + newRoom;

    // Room and Battle are replaced only after the comparisons above.
    Room = newRoom;
    Klan = v.Text("klan");
    Rank = v.Text("rank");
    RegDate = v.Text("date_registry");
    Battle = newBattle;
    LoginOnline = v.Text("login_online");

    Zodiac = v.Number("zodiac");
    Sex = v.Number("sex");
    Image = v.Text("img");
    Level = v.Number("level");
    BaseStr = v.Number("_str");
    BaseDex = v.Number("_dex");
    BaseInst = v.Number("_inst");
    BasePower = v.Number("_power");
    BaseIntel = v.Number("_intel");
    BaseWis = v.Number("_wis");
    Str = v.Number("str");
    Dex = v.Number("dex");
    Inst = v.Number("inst");
    Power = v.Number("power");
    Intel = v.Number("intel");
    Wis = v.Number("wis");

    const std::string hp = v.Text("HP");
    const size_t slash = hp.find('/');
    // An "HP" of "120/150" gives MaxHp 150; without a slash, the whole value is read.
    MaxHp = InfoValues::ReadInt(slash == std::string::npos ? hp : hp.substr(slash + 1));

    PetType = v.Text("pet_type");
    PetName = v.Text("pet_name");
    PetLevel = v.Number("pet_level");

    Objects.clear();
    const std::string objects = v.Text("objects");
    size_t b = 0;
    for (;;) {
        const size_t c = objects.find(',', b);
        if (c == std::string::npos) {
            // The split keeps every piece: "a,,b" gives a, an empty entry and b. An empty or
            // missing value still gives one empty entry.
            Objects.push_back(objects.substr(b));
            break;
        }
        Objects.push_back(objects.substr(b, c - b));
        b = c + 1;
    }

    if (!notice.empty()) {
        // The notice lines follow the login. ShowNotice gets UTF-8, while the caller gets the
        // Windows-1251 text.
        notice = Login + notice;
        ShowNotice(Cp1251::ToUtf8(notice));
    }
    return notice;
}

std::string CBKUser::TrackedEntryText() const
{
    // Every value is escaped: a crafted name or room must not end the literal and add code.
    std::string s;
    // The login is the object key in double quotes; every value, the level included, is a
    // single-quoted string.
    s += '"' + JsEscape(Login) + "\":{";
    s += "id:'" + JsEscape(Id) + "'";
    s += ",level:'" + std::to_string(Level) + "'";
    s += ",align:'" + JsEscape(Align) + "'";
    s += ",klan:'" + JsEscape(Klan) + "'";
    s += ",rank:'" + JsEscape(Rank) + "'";
    s += ",city:'" + JsEscape(GameCity) + "'";
    s += ",room:'" + JsEscape(Room) + "'";
    s += ",battle:'" + JsEscape(Battle) + "'";
    s += ",online:'" + JsEscape(LoginOnline) + "'";
    s += "}";
    return s;
}

std::string CBKUser::PassportText() const
{
    auto n = [](int32_t v) { return std::to_string(v); };
    // Each entry reads name/type/value/, with s for text, n for a number and o for a nested
    // object.
    std::string s = "{version/n/1/,";
    s += "name/s/'" + Login + "'/,";
    s += "clan/s/'" + Klan + "'/,";
    s += "align/s/'" + Align + "'/,";
    s += "sex/n/" + n(Sex) + "/,";
    s += "sign/s/'" + n(Zodiac) + "'/,";
    s += "image/s/'" + Image + "'/,";
    s += "natural/o/{level/n/" + n(Level) + "/,strength/n/" + n(BaseStr) + "/,dexterity/n/" +
         n(BaseDex) + "/,intuition/n/" + n(BaseInst) + "/,endurance/n/" + n(BasePower) + "/";
    // Intellect and wisdom are written only when they are not zero.
    if (BaseIntel != 0)
        s += ",intellect/n/" + n(BaseIntel) + "/";
    if (BaseWis != 0)
        s += ",wisdom/n/" + n(BaseWis) + "/";
    s += "}/,";
    // The pet entry appears only when the record has a pet type.
    if (!PetType.empty())
        s += "pet/o/{n/s/'" + PetType + "'/,level/n/" + n(PetLevel) + "/,name/s/'" + PetName +
             "'/}/,";
    s += "o1/s/'";
    std::string sharp;
    int sharpCount = 0;
    for (const std::string& line : Objects) {
        const size_t eq = line.find('=');
        const std::string name = line.substr(0, eq);
        // Objects without a name are skipped; each other object is listed in o1 as /name.
        if (name.empty())
            continue;
        s += "/" + name;
        if (eq == std::string::npos)
            continue;
        const std::string value = line.substr(eq + 1);
        // The level is the text after the first '+' in the part before the first backslash-n pair.
        // For a value "Blade +5" followed by a backslash, an n and more text, the level is 5.
        const size_t marker = value.find("\\n");
        if (marker == std::string::npos)
            continue;
        const std::string head = value.substr(0, marker);
        const size_t plus = head.find('+');
        if (plus == std::string::npos)
            continue;
        const std::string level = head.substr(plus + 1);
        // Only the first two sharpened objects count, as w3sharp and w10sharp; later ones are
        // ignored.
        if (sharpCount == 0)
            sharp += ",w3sharp/n/" + level + "/";
        else if (sharpCount == 1)
            sharp += ",w10sharp/n/" + level + "/";
        ++sharpCount;
    }
    s += "'/" + sharp + "}";
    return s;
}

std::string CBKUser::OfficeEntryText() const
{
    // Every text is escaped (the real name alone is not enough: any game text may hold an
    // apostrophe or a backslash).
    std::string s = "'" + JsEscape(Login) + "':{align:'" + JsEscape(Align) + "', level:'" +
                    std::to_string(Level) + "',klan:'" + JsEscape(Klan) + "', zodiac:'" +
                    std::to_string(Zodiac) + "', city:'" + JsEscape(GameCity) + "',room:'" +
                    JsEscape(Room) + "',rname:'" + JsEscape(Name) + "',regdate:'" +
                    JsEscape(RegDate) + "'}";
    return s;
}

CBKUser::ShortInfoFetch CBKUser::SetShortInfoFetch(ShortInfoFetch fetch)
{
    // The previous function is returned so a caller can restore it later.
    ShortInfoFetch previous = std::move(FetchSlot());
    FetchSlot() = std::move(fetch);
    return previous;
}

void CBKUser::StartRefresh()
{
    // The weak pointer lets a reply that arrives after alive_ has released its pointer be dropped
    // instead of touching the record.
    std::weak_ptr<char> alive = alive_.p;
    auto finish = [this, alive](const std::string& text) {
        if (alive.expired())
            return;
        ParseInfo(text);
        if (OnUpdate)
            OnUpdate(this);
    };
    // With no fetch installed, finish runs at once with empty text. ParseInfo then sets the fields
    // to empty and zero values, Align "0", before OnUpdate.
    FetchShortInfo(Login, finish);
}

void CBKUser::FetchShortInfo(const std::string& login,
                             std::function<void(const std::string&)> done)
{
    // Without a fetch function, done gets empty text straight away, on the calling thread.
    if (FetchSlot())
        FetchSlot()(login, std::move(done));
    else
        done(std::string());
}

std::string CBKUser::ShortInfoUrl(const std::string& cityHost, const std::string& login)
{
    return CShortInfo::ShortInfoUrl(cityHost, login);
}

std::string CBKUser::RandomShortInfoUrl(const std::string& login)
{
    // The city host is picked from the current page snapshot.
    return ShortInfoUrl(RandomCityHost(*CurrentPageSnapshot()), login);
}

std::string CBKUser::LoadInfoText(const std::string& login, bool raw)
{
    // HttpGet returns the whole answer; an empty answer or a raw request returns it unchanged.
    const std::string answer = HttpHelpers::HttpGet(RandomShortInfoUrl(login));
    if (answer.empty() || raw)
        return answer;
    // A temporary record parses the answer, so only the passport text leaves this method.
    CBKUser record;
    record.ParseInfo(answer);
    return record.PassportText();
}

CBKUser::ShortInfoFetch CBKUser::WorkerFetch(MainThreadPoster& poster)
{
    // poster is captured by reference, so it must outlive the returned function and every worker
    // it starts.
    return [&poster](const std::string& login, std::function<void(const std::string&)> done) {
        CShortInfo* worker = CShortInfo::New(poster);
        worker->SetLogin(login);
        // done moves into the worker's terminate hook and receives the worker's result text.
        worker->OnTerminate = [done = std::move(done)](CIFileThread& t) { done(t.ResultText); };
        worker->Start();
    };
}

}  // namespace qv
