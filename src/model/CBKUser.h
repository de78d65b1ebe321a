#pragma once
// The client's record of one game character: filled from the game's short character info
// text ("/inf.pl?login=NAME&short=1"), carrying the tracking settings of the tracked-characters
// list, and rendered into the three text forms that page scripts and the office tools read.
//
// Encodings: every text field except Notes is Windows-1251 game text, as the game sends it.
// Notes is UTF-8 (it is only edited in the properties dialog).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class MainThreadPoster;

class CBKUser {
public:
    CBKUser();

    std::string Login;
    std::string Name;
    std::string Id;
    std::string Klan;
    std::string Rank;
    std::string Align;
    std::string GameCity;
    std::string GameCityUrl;
    std::string Room;
    std::string RegDate;
    std::string LoginOnline;
    std::string Battle;
    int32_t Sex = 0;
    int32_t Zodiac = 0;
    std::string Image;
    int32_t Level = 0;
    int32_t BaseStr = 0, BaseDex = 0, BaseInst = 0, BasePower = 0, BaseIntel = 0, BaseWis = 0;
    int32_t Str = 0, Dex = 0, Inst = 0, Power = 0, Intel = 0, Wis = 0;
    int32_t MaxHp = 0;
    std::string PetType;
    std::string PetName;
    int32_t PetLevel = 0;
    std::vector<std::string> Objects;  // "name=value" lines
    int32_t TimerEnabled = 0;
    int32_t Section = -1;
    // 1: battle notice, 2: entering the game, 3: changing rooms; 0 and 4 are only stored.
    std::array<int32_t, 5> Notify{};
    int32_t TimerMinutes = 5;
    std::string Notes;  // UTF-8
    int32_t CreditKind = -1;  // -1 none, 0 lent to me, 1 lent by me
    double CreditSum = 0;
    double CreditDate = 0;  // day count since 30 Dec 1899; today at creation
    double RepaySum = 0;
    double RepayDate = 0;
    int32_t CreditRepaid = 0;

    // Called (main thread) after StartRefresh has parsed the downloaded text into the record.
    std::function<void(CBKUser*)> OnUpdate;

    // Copies the fields that the tracked list refreshes and stores: Login, Name, Id, Klan,
    // Align, Level, Rank, GameCity, GameCityUrl, Room, RegDate, LoginOnline, Battle,
    // TimerEnabled, Section, Notify, TimerMinutes. Nothing else.
    void CopyFrom(const CBKUser& other);
    // Copies what only the properties dialog edits: the credit fields and Notes. Kept apart
    // from CopyFrom so a refresh never overwrites them.
    void CopyPersonalFrom(const CBKUser& other);

    // Fills the record from a short info text (key=value lines). Raises the room/battle
    // notices of the Notify flags against the values held before the parse, and returns the
    // notice text shown ("" when none). The notice goes to the notification pop-up.
    std::string ParseInfo(const std::string& text);

    // The member of the side panel's "users = {...}" object.
    std::string TrackedEntryText() const;
    // The "{version/n/1/,...}" passport form.
    std::string PassportText() const;
    // The entry of the order-office tools.
    std::string OfficeEntryText() const;

    // Synchronous fetch of a login's short info: the raw text (raw = true) or the passport
    // form of a record parsed from it; "" when the download failed.
    static std::string LoadInfoText(const std::string& login, bool raw);

    // Starts a background download of Login's short info; on the main thread the text is
    // parsed into this record and OnUpdate is called. The record must live until then.
    void StartRefresh();

    // The short info address of a login ("http://" + host + "/inf.pl?login=..." escaped,
    // then "&short=1").
    static std::string ShortInfoUrl(const std::string& cityHost, const std::string& login);

    // How StartRefresh downloads: starts a fetch of login's short info and later calls done
    // with the text ("" on failure) on the main thread. The default uses the short-info
    // download worker; the windowed program and tools may replace it. Returns the previous.
    using ShortInfoFetch = std::function<void(const std::string& login,
                                              std::function<void(const std::string&)> done)>;
    static ShortInfoFetch SetShortInfoFetch(ShortInfoFetch fetch);
    // Fetches a login's short info the way StartRefresh does (done("") at once without a
    // fetch installed).
    static void FetchShortInfo(const std::string& login,
                               std::function<void(const std::string&)> done);

    // The standard fetch: a short-info download worker (a random city of the data module's
    // city list) whose end notification reaches the main thread through poster.
    static ShortInfoFetch WorkerFetch(MainThreadPoster& poster);
    // The short info address of a login on a random one of the first eight cities.
    static std::string RandomShortInfoUrl(const std::string& login);

    // Today's local date as a day count since 30 Dec 1899 (no time part).
    static double Today();

private:
    // A refresh that ends after its record is gone must not touch it: the download holds a
    // weak reference to this token. Copies of a record get a token of their own.
    struct AliveToken {
        std::shared_ptr<char> p = std::make_shared<char>();
        AliveToken() = default;
        AliveToken(const AliveToken&) : AliveToken() {}
        AliveToken& operator=(const AliveToken&) { return *this; }
    };
    AliveToken alive_;
};

}  // namespace qv
