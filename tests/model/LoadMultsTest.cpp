// The other-nicknames loader: its steps in virtual time, the page scripts and the report.

#include <gtest/gtest.h>

#include "core/Cp1251.h"
#include "core/ManualEventLoop.h"
#include "model/CBKUser.h"
#include "model/CLoadMults.h"
#include "model/IScriptPage.h"

namespace qv {
namespace {

std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }
std::string U(const std::string& cp1251) { return Cp1251::ToUtf8(cp1251); }

// Stands in for the page: available lets a test make it busy, and scripts keep what was run,
// converted to UTF-8.
class RecordingPage : public IScriptPage {
public:
    bool Available() const override { return available; }
    void RunScript(const std::string& script) override { scripts.push_back(U(script)); }
    bool available = true;
    std::vector<std::string> scripts;
};

// Replaces CBKUser's short-info fetch with one that records the login and holds the callback, and
// puts the previous fetch back on destruction so other tests keep it.
class HeldDownloads {
public:
    explicit HeldDownloads(ManualEventLoop& loop) : loop_(loop)
    {
        previous_ = CBKUser::SetShortInfoFetch(
            [this](const std::string& login, std::function<void(const std::string&)> done) {
                logins.push_back(login);
                pending.push_back(std::move(done));
            });
    }
    ~HeldDownloads() { CBKUser::SetShortInfoFetch(std::move(previous_)); }
    // Delivers the oldest held download by posting its callback to the loop and running it, so the
    // loader receives the reply from the event loop rather than from inside the test.
    void Finish(const std::string& text)
    {
        ASSERT_FALSE(pending.empty());
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        loop_.Post([done = std::move(done), text] { done(text); });
        loop_.RunPending();
    }
    std::vector<std::string> logins;
    std::vector<std::function<void(const std::string&)>> pending;

private:
    ManualEventLoop& loop_;
    CBKUser::ShortInfoFetch previous_;
};

// Prefix of every status script: it looks for divMults in the page, then in the QVINFO frame, and
// sets its HTML only if one is found.
const std::string kDiv =
    "var o = document.getElementById('divMults');if(!o)o=top.frames['QVINFO'].document."
    "getElementById('divMults');if(o)o.innerHTML=";

TEST(LoadMults, StepsAndReport)
{
    ManualEventLoop loop;
    HeldDownloads downloads(loop);
    auto page = std::make_shared<RecordingPage>();
    std::weak_ptr<CLoadMults> loader =
        CLoadMults::Start(page, {W("Двойник"), "ghost"}, loop);

    // Each download starts one kStepMs after the previous step, and the request text is shown as
    // it starts.
    loop.Advance(CLoadMults::kStepMs - 1);
    EXPECT_TRUE(downloads.logins.empty());
    loop.Advance(1);
    ASSERT_EQ(downloads.logins, std::vector<std::string>{W("Двойник")});
    EXPECT_EQ(page->scripts, std::vector<std::string>{kDiv + "'Запрос данных на <b>Двойник</b>.';"});

    downloads.Finish(W("login=Двойник\r\nlevel=8\r\nzodiac=3\r\nalign=7\r\nklan=Orden\r\nid=55\r\n"
                       "name=Пётр\r\ngamecity=Capital city\r\nroom_name=Зал"));
    EXPECT_EQ(page->scripts.back(), kDiv + "'Данные на <b>Двойник</b> получены!';");
    loop.Advance(CLoadMults::kStepMs);
    ASSERT_EQ(downloads.logins.size(), 2u);
    // An empty login in the reply marks the character as not found.
    downloads.Finish("login=\r\n");  // not found
    ASSERT_EQ(page->scripts.size(), 5u);
    // The final report is escaped for a double-quoted script string: closing tags get <\/ and
    // single quotes \'. Zodiac 3 is shown as Близнецы.
    EXPECT_EQ(page->scripts[4],
              kDiv + "\"<\\/i> Знак зодиака <B>Близнецы<\\/B><br> "
                     "<IMG SRC=\\'http://img.arenagame.com/i/align7.gif\\' WIDTH=12 HEIGHT=15>"
                     "<IMG SRC=\\'http://img.arenagame.com/i/klan/Orden.gif\\' WIDTH=24 HEIGHT=15>"
                     "<B>Двойник<\\/B> [8]<A HREF=\\'/inf.pl?55\\' target=\\'_blank\\'>"
                     "<IMG SRC=\\'http://img.arenagame.com/i/inf.gif\\' WIDTH=12 HEIGHT=11 "
                     "ALT=\\'Инф. о Двойник\\'><\\/A> Имя: <B>Пётр<\\/B>.  Город пребывания: "
                     "<B>Capital city<\\/B>.  Персонаж в клубе: <b>Зал<\\/b><br/>"
                     "<s>ghost<\\/s> персонаж не найден в базе.<br /><i>\";");
    EXPECT_TRUE(loader.expired());  // it freed itself
}

TEST(LoadMults, StopsWhenThePageIsBusyOrGone)
{
    ManualEventLoop loop;
    HeldDownloads downloads(loop);
    auto page = std::make_shared<RecordingPage>();
    std::weak_ptr<CLoadMults> loader = CLoadMults::Start(page, {"a", "b"}, loop);
    loop.Advance(CLoadMults::kStepMs);
    // The page turns busy before the reply arrives, so the loader shows nothing more and frees
    // itself.
    page->available = false;
    downloads.Finish("login=a\r\nzodiac=1");
    EXPECT_TRUE(loader.expired());
    EXPECT_EQ(page->scripts.size(), 1u);  // only the request text

    auto page2 = std::make_shared<RecordingPage>();
    loader = CLoadMults::Start(page2, {"a"}, loop);
    loop.Advance(CLoadMults::kStepMs);
    // With the page gone, the next completed download also ends the loader.
    page2.reset();
    downloads.Finish("login=a\r\nzodiac=1");
    EXPECT_TRUE(loader.expired());

    // An empty login list ends the loader at its first step.
    loader = CLoadMults::Start(std::make_shared<RecordingPage>(), {}, loop);
    loop.Advance(CLoadMults::kStepMs);
    EXPECT_TRUE(loader.expired());
}

TEST(LoadMults, ReportGroupsBySignAndEscapesGameTexts)
{
    // Records line up with logins by index, and the fourth stays null, which is the not-found
    // case.
    std::vector<std::unique_ptr<CBKUser>> records(4);
    const struct {
        const char* login;
        int zodiac;
    } found[] = {{"Рыба", 12}, {"Овца", 1}, {"Рак2", 4}};
    for (size_t i = 0; i < 3; ++i) {
        records[i] = std::make_unique<CBKUser>();
        records[i]->Login = W(found[i].login);
        records[i]->Align = "0";
        records[i]->Zodiac = found[i].zodiac;
    }
    records[2]->Name = "<script>x</script>";
    records[2]->Room = "a'b";
    const std::string report = U(CLoadMults::ReportText(
        {W("Рыба"), W("Овца"), W("Рак2"), "<b>"}, records, "img.arenagame.com"));
    // Found characters are grouped by sign in sign order (1, 4, 12) regardless of input order, and
    // signs with no one are left out.
    const size_t aries = report.find("Овен");
    const size_t cancer = report.find("Рак</B>");
    const size_t pisces = report.find("Рыбы");
    ASSERT_NE(aries, std::string::npos);
    ASSERT_NE(cancer, std::string::npos);
    ASSERT_NE(pisces, std::string::npos);
    EXPECT_LT(aries, cancer);
    EXPECT_LT(cancer, pisces);
    // Name, room and not-found logins are HTML-escaped, with the single quote as &#39;. The report
    // opens with </i> and ends with <i>.
    EXPECT_NE(report.find("Имя: <B>&lt;script&gt;x&lt;/script&gt;</B>"), std::string::npos);
    EXPECT_NE(report.find("Персонаж в клубе: <b>a&#39;b</b>"), std::string::npos);
    EXPECT_NE(report.find("<s>&lt;b&gt;</s> персонаж не найден в базе."), std::string::npos);
    EXPECT_EQ(report.find("Телец"), std::string::npos);
    EXPECT_EQ(report.rfind("</i>", 0), 0u);
    EXPECT_EQ(report.substr(report.size() - 3), "<i>");

    // ZodiacName gives undef outside 1 to 12.
    EXPECT_EQ(U(CLoadMults::ZodiacName(0)), "undef");
    EXPECT_EQ(U(CLoadMults::ZodiacName(13)), "undef");
    EXPECT_EQ(U(CLoadMults::ZodiacName(9)), "Стрелец");
}

}  // namespace
}  // namespace qv
