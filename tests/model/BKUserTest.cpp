// The character record: short info parsing, notices, CopyFrom and the three text forms.

#include <gtest/gtest.h>

#include "core/Cp1251.h"
#include "model/CBKUser.h"
#include "model/INoticeSink.h"
#include "model/RecordingNotices.h"

namespace qv {
namespace {

// Turns a UTF-8 source literal into the Windows-1251 bytes that CBKUser parses and stores, so
// every expectation compares text in the same code page.
std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }

using test::RecordingNotices;

// Lines end in CRLF, bare LF and bare CR, so all three separators are exercised. LEVEL checks key
// case, wis=x a non-number and battle_id an empty value. The objects list holds literal
// backslash-n pairs and one item with nothing before its equals sign.
const char* kInfo =
    "login=Странник\r\n"
    "name=Иван О'Нил\r\n"
    "id=123456\r\n"
    "align=2\r\n"
    "klan=Orden\r\n"
    "rank=Рыцарь\n"
    "gamecity=Capital city\n"
    "gamecity_url=http://capitalcity.arenagame.com/\r"
    "room_name=Зал воинов\r"
    "date_registry=01.02.2010\r\n"
    "login_online=online\r\n"
    "battle_id=\r\n"
    "sex=1\r\n"
    "zodiac=5\r\n"
    "img=0.gif\r\n"
    "LEVEL=10\r\n"
    "_str=15\r\n_dex=16\r\n_inst=17\r\n_power=18\r\n_intel=0\r\n_wis=0\r\n"
    "str=25\r\ndex=26\r\ninst=27\r\npower=28\r\nintel=29\r\nwis=x\r\n"
    "HP=1234/5678\r\n"
    "pet_type=cat\r\npet_name=Мурка\r\npet_level=3\r\n"
    "objects=123=Blade +5\\nold,456=Shield\\nwooden,789=Axe +7\\nsharp,999=Ring +9\\nz,=nameless +1\\n\r\n";

TEST(BKUserParse, ReadsEveryField)
{
    CBKUser u;
    u.ParseInfo(W(kInfo));
    EXPECT_EQ(u.Login, W("Странник"));
    EXPECT_EQ(u.Name, W("Иван О'Нил"));
    EXPECT_EQ(u.Id, "123456");
    EXPECT_EQ(u.Align, "2");
    EXPECT_EQ(u.Klan, "Orden");
    EXPECT_EQ(u.Rank, W("Рыцарь"));
    EXPECT_EQ(u.GameCity, "Capital city");
    EXPECT_EQ(u.GameCityUrl, "http://capitalcity.arenagame.com/");
    EXPECT_EQ(u.Room, W("Зал воинов"));
    EXPECT_EQ(u.RegDate, "01.02.2010");
    EXPECT_EQ(u.LoginOnline, "online");
    EXPECT_EQ(u.Battle, "");
    EXPECT_EQ(u.Sex, 1);
    EXPECT_EQ(u.Zodiac, 5);
    EXPECT_EQ(u.Image, "0.gif");
    EXPECT_EQ(u.Level, 10);  // keys are case-insensitive
    EXPECT_EQ((std::array<int32_t, 6>{u.BaseStr, u.BaseDex, u.BaseInst, u.BasePower, u.BaseIntel,
                                      u.BaseWis}),
              (std::array<int32_t, 6>{15, 16, 17, 18, 0, 0}));
    // wis=x is not a number and leaves Wis at 0.
    EXPECT_EQ((std::array<int32_t, 6>{u.Str, u.Dex, u.Inst, u.Power, u.Intel, u.Wis}),
              (std::array<int32_t, 6>{25, 26, 27, 28, 29, 0}));
    // Only the number after the slash in HP is kept: 1234/5678 gives MaxHp 5678.
    EXPECT_EQ(u.MaxHp, 5678);
    EXPECT_EQ(u.PetType, "cat");
    EXPECT_EQ(u.PetName, W("Мурка"));
    EXPECT_EQ(u.PetLevel, 3);
    // Objects splits on commas only, keeps each item's raw text with its backslash-n pair, and
    // still counts the item that has no number.
    ASSERT_EQ(u.Objects.size(), 5u);
    EXPECT_EQ(u.Objects[1], "456=Shield\\nwooden");
}

TEST(BKUserParse, SmallValueRules)
{
    const struct {
        const char* text;
        const char* align;
        int maxHp;
        std::vector<std::string> objects;
        int level;
    } cases[] = {
        {"login=a\r\nHP=10 / 200\r\nobjects=a,,b\r\nlevel= 7", "0", 200, {"a", "", "b"}, 7},
        {"login=a\r\nalign=\r\nHP=350\r\nobjects=\r\nlevel=7x", "0", 350, {""}, 0},
        {"login=a\r\nalign=1.5\r\nlevel=-3", "1.5", 0, {""}, -3},
        {"", "0", 0, {""}, 0},
        {"login\r\n=x\r\nlevel=99999999999", "0", 0, {""}, 0},
    };
    // Spaces around the HP slash and before a level are tolerated, so 10 / 200 gives 200 and ' 7'
    // gives 7. HP without a slash is taken whole. An empty or missing align becomes "0", while 1.5
    // stays as text. 7x and an overflowing level give 0. A line without '=' or with an empty key
    // is ignored. An empty or missing objects value yields one empty item.
    for (const auto& c : cases) {
        CBKUser u;
        // Each record starts at Level 42, so the cases show that ParseInfo resets a field absent
        // from the text instead of keeping the old value.
        u.Level = 42;
        u.ParseInfo(c.text);
        EXPECT_EQ(u.Align, c.align) << c.text;
        EXPECT_EQ(u.MaxHp, c.maxHp) << c.text;
        EXPECT_EQ(u.Objects, c.objects) << c.text;
        EXPECT_EQ(u.Level, c.level) << c.text;
    }
}

// A failed download reaches ParseInfo as an empty text; the earlier character's login and room are
// cleared and Align goes back to "0".
TEST(BKUserParse, FailedDownloadEmptiesTheLogin)
{
    CBKUser u;
    u.ParseInfo(W(kInfo));
    u.ParseInfo("");
    EXPECT_TRUE(u.Login.empty());
    EXPECT_TRUE(u.Room.empty());
    EXPECT_EQ(u.Align, "0");
}

// Notify index 1 enables the battle notice, index 2 the entered-club notice and index 3 the
// room-change notice. Entered-club fires only from an empty stored room. Room-change fires only
// between two non-empty rooms that differ. The battle notice needs a non-empty battle id that
// differs from the stored one. Notice lines follow the login, joined by CRLF, with the battle line
// before the room line.
TEST(BKUserNotices, RoomAndBattleChanges)
{
    const struct {
        std::array<int32_t, 5> notify;
        const char* storedRoom;
        const char* storedBattle;
        const char* newRoom;
        const char* newBattle;
        const char* notice;  // UTF-8; "" = none
    } cases[] = {
        {{0, 0, 1, 0, 0}, "", "", "Зал", "", "Странник\r\nВошёл в клуб"},
        {{0, 0, 1, 0, 0}, "Холл", "", "Зал", "", ""},
        {{0, 0, 0, 1, 0}, "Холл", "", "Зал", "", "Странник\r\nПерешёл в Зал"},
        {{0, 0, 0, 1, 0}, "Зал", "", "Зал", "", ""},
        {{0, 0, 0, 1, 0}, "Зал", "", "", "", ""},  // leaving the game
        {{0, 0, 0, 1, 0}, "", "", "Зал", "", ""},
        {{0, 0, 0, 0, 0}, "", "", "Зал", "77", ""},
        {{0, 1, 0, 0, 0}, "Зал", "", "Зал", "77", "Странник\r\nВступил в поединок"},
        {{0, 1, 0, 0, 0}, "Зал", "77", "Зал", "77", ""},  // still the same battle
        {{0, 1, 0, 0, 0}, "Зал", "77", "Зал", "78", "Странник\r\nВступил в поединок"},
        {{0, 1, 0, 0, 0}, "Зал", "77", "Зал", "", ""},
        {{1, 1, 1, 1, 1}, "Холл", "", "Зал", "5",
         "Странник\r\nВступил в поединок\r\nПерешёл в Зал"},
        {{1, 0, 0, 0, 1}, "", "", "Зал", "5", ""},  // flags 0 and 4 are only stored
    };
    for (const auto& c : cases) {
        // The test expects each notice that ParseInfo returns to reach this recorder too, although
        // the recorder is not handed to the record here.
        RecordingNotices sink;
        CBKUser u;
        u.Notify = c.notify;
        u.Room = W(c.storedRoom);
        u.Battle = c.storedBattle;
        const std::string text = std::string("login=Странник\r\nroom_name=") + c.newRoom +
                                 "\r\nbattle_id=" + c.newBattle;
        const std::string notice = u.ParseInfo(W(text.c_str()));
        EXPECT_EQ(Cp1251::ToUtf8(notice), c.notice) << text;
        if (*c.notice) {
            ASSERT_EQ(sink.notices.size(), 1u) << text;
            EXPECT_EQ(sink.notices[0], c.notice);
        } else {
            EXPECT_TRUE(sink.notices.empty()) << text;
        }
        // Whatever the notice, the new room and battle replace the stored ones.
        EXPECT_EQ(u.Room, W(c.newRoom));
        EXPECT_EQ(u.Battle, c.newBattle);
    }
}

// CopyFrom takes identity, location and the tracking settings (Battle, TimerEnabled, Section,
// Notify, TimerMinutes). It does not take stats, sign, pet, objects, notes or credit fields, and
// it leaves the target's OnUpdate callback alone.
TEST(BKUserCopy, CopiesOnlyTheTrackedSubset)
{
    CBKUser from;
    from.ParseInfo(W(kInfo));
    from.Battle = "99";
    from.TimerEnabled = 1;
    from.Section = 2;
    from.Notify = {1, 0, 1, 0, 1};
    from.TimerMinutes = 30;
    from.Notes = "note";
    from.CreditSum = 10;

    CBKUser to;
    to.Str = 7;
    to.Objects = {"keep"};
    to.Notes = "mine";
    to.CreditKind = 1;
    bool called = false;
    // The target's callback is set before copying so the test can show it survives CopyFrom; the
    // source has none.
    to.OnUpdate = [&called](CBKUser*) { called = true; };
    to.CopyFrom(from);

    EXPECT_EQ(to.Login, from.Login);
    EXPECT_EQ(to.Name, from.Name);
    EXPECT_EQ(to.Id, from.Id);
    EXPECT_EQ(to.Klan, from.Klan);
    EXPECT_EQ(to.Align, from.Align);
    EXPECT_EQ(to.Level, from.Level);
    EXPECT_EQ(to.Rank, from.Rank);
    EXPECT_EQ(to.GameCity, from.GameCity);
    EXPECT_EQ(to.GameCityUrl, from.GameCityUrl);
    EXPECT_EQ(to.Room, from.Room);
    EXPECT_EQ(to.RegDate, from.RegDate);
    EXPECT_EQ(to.LoginOnline, from.LoginOnline);
    EXPECT_EQ(to.Battle, "99");
    EXPECT_EQ(to.TimerEnabled, 1);
    EXPECT_EQ(to.Section, 2);
    EXPECT_EQ(to.Notify, from.Notify);
    EXPECT_EQ(to.TimerMinutes, 30);
    // Not copied:
    EXPECT_EQ(to.Str, 7);
    EXPECT_EQ(to.Zodiac, 0);
    EXPECT_TRUE(to.PetType.empty());
    EXPECT_EQ(to.Objects, std::vector<std::string>{"keep"});
    EXPECT_EQ(to.Notes, "mine");
    EXPECT_EQ(to.CreditKind, 1);
    EXPECT_EQ(to.CreditSum, 0);
    ASSERT_TRUE(to.OnUpdate);
    to.OnUpdate(&to);
    EXPECT_TRUE(called);
}

TEST(BKUserDefaults, NewRecord)
{
    CBKUser u;
    // Section -1 is the no-section value and CreditKind -1 the no-credit value; both credit dates
    // start at Today().
    EXPECT_EQ(u.Section, -1);
    EXPECT_EQ(u.TimerMinutes, 5);
    EXPECT_EQ(u.CreditKind, -1);
    EXPECT_EQ(u.CreditDate, CBKUser::Today());
    EXPECT_EQ(u.RepayDate, CBKUser::Today());
    EXPECT_GT(CBKUser::Today(), 45000);  // after 2023
    // Today() is a whole day number with no time-of-day fraction.
    EXPECT_EQ(CBKUser::Today(), static_cast<double>(static_cast<long long>(CBKUser::Today())));
}

// Entries read name/type/value/, with s for a quoted string, n for a number and o for a nested
// object; sign carries Zodiac as text. natural adds intellect and wisdom only when they are
// nonzero. o1 joins the object numbers with slashes and drops the unnumbered item. Only the +5 and
// +7 items produce sharp entries.
TEST(BKUserText, Passport)
{
    CBKUser u;
    u.ParseInfo(W(kInfo));
    EXPECT_EQ(Cp1251::ToUtf8(u.PassportText()),
              "{version/n/1/,name/s/'Странник'/,clan/s/'Orden'/,align/s/'2'/,sex/n/1/,"
              "sign/s/'5'/,image/s/'0.gif'/,natural/o/{level/n/10/,strength/n/15/,"
              "dexterity/n/16/,intuition/n/17/,endurance/n/18/}/,"
              "pet/o/{n/s/'cat'/,level/n/3/,name/s/'Мурка'/}/,"
              "o1/s/'/123/456/789/999'/,w3sharp/n/5/,w10sharp/n/7/}");

    CBKUser v;
    // Here the bonus follows the name with no space (a+2), and no sharp entry appears. Clan, image
    // and sex fall back to empty or zero, and intellect 4 and wisdom -2 are listed because they
    // are nonzero.
    v.ParseInfo("login=b\r\n_intel=4\r\n_wis=-2\r\nobjects=1=a+2,2=b\\n");
    EXPECT_EQ(v.PassportText(),
              "{version/n/1/,name/s/'b'/,clan/s/''/,align/s/'0'/,sex/n/0/,sign/s/'0'/,"
              "image/s/''/,natural/o/{level/n/0/,strength/n/0/,dexterity/n/0/,intuition/n/0/,"
              "endurance/n/0/,intellect/n/4/,wisdom/n/-2/}/,o1/s/'/1/2'/}");
}

// TrackedEntryText keys the login in double quotes and reads Battle as set after parsing.
// OfficeEntryText keys the login in single quotes, adds zodiac, real name and regdate, and escapes
// the name's apostrophe as \'.
TEST(BKUserText, TrackedEntryAndOfficeEntry)
{
    CBKUser u;
    u.ParseInfo(W(kInfo));
    u.Battle = "55";
    EXPECT_EQ(Cp1251::ToUtf8(u.TrackedEntryText()),
              "\"Странник\":{id:'123456',level:'10',align:'2',klan:'Orden',rank:'Рыцарь',"
              "city:'Capital city',room:'Зал воинов',battle:'55',online:'online'}");
    EXPECT_EQ(Cp1251::ToUtf8(u.OfficeEntryText()),
              "'Странник':{align:'2', level:'10',klan:'Orden', zodiac:'5', "
              "city:'Capital city',room:'Зал воинов',rname:'Иван О\\'Нил',regdate:'01.02.2010'}");
}

TEST(BKUserText, CraftedTextsCannotLeaveTheirLiterals)
{
    // Game texts go into scripts: a quote, a backslash or a line break in any of them must
    // stay inside its string literal.
    CBKUser u;
    // A double quote becomes \" and a single quote \'. A backslash is doubled, so the room's
    // trailing one cannot swallow the closing quote. </ becomes <\/, so a closing script tag
    // cannot end the page's script block.
    u.ParseInfo("login=x\"};alert(1);//\r\nklan=a'+alert(2)+'\r\nroom_name=r\\\r\n"
                "name=n\\'};x\r\nrank=</script><script>alert(3)</script>");
    const std::string tracked = u.TrackedEntryText();
    EXPECT_EQ(tracked,
              "\"x\\\"};alert(1);//\":{id:'',level:'0',align:'0',klan:'a\\'+alert(2)+\\'',"
              "rank:'<\\/script><script>alert(3)<\\/script>',city:'',room:'r\\\\',battle:'',"
              "online:''}");
    EXPECT_EQ(u.OfficeEntryText(),
              "'x\\\"};alert(1);//':{align:'0', level:'0',klan:'a\\'+alert(2)+\\'', "
              "zodiac:'0', city:'',room:'r\\\\',rname:'n\\\\\\'};x',regdate:''}");
}

TEST(BKUserText, ShortInfoAddressIsEscaped)
{
    EXPECT_EQ(CBKUser::ShortInfoUrl("capitalcity.arenagame.com", W("Иван Грозный")),
              "http://capitalcity.arenagame.com/inf.pl?login=%C8%E2%E0%ED%20%C3%F0%EE%E7%ED%FB%E9"
              "&short=1");
    EXPECT_EQ(CBKUser::ShortInfoUrl("suncity.arenagame.com", "a&b#c"),
              "http://suncity.arenagame.com/inf.pl?login=a&b%23c&short=1");
}

}  // namespace
}  // namespace qv
