/*
 * Fetches each nickname's short info in turn and writes a report grouped by zodiac sign into the
 * page's divMults element. Start gives the loader a reference to itself so it lives on without its
 * caller. Each timer tick runs Step, which shows a progress line and starts a fetch holding only a
 * weak reference. Arrived parses the text and keeps the record if it has a login, then either
 * schedules the next Step or writes the report and calls Free. If the page is gone or unavailable,
 * the loader stops without a report.
 */
#include "model/CLoadMults.h"

#include <cstdio>

#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "model/IScriptPage.h"
#include "model/ScriptText.h"

namespace qv {

namespace {

std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }

// One HTML line per character: the align image, the clan image when there is a clan, the bold
// login, the level in brackets, an info link when Id is set, then the name, city and room.
// Character values are HTML-escaped; the image host is inserted as given.
std::string Line(const CBKUser& u, const std::string& img)
{
    const std::string login = HtmlEscape(u.Login);
    std::string s = "<IMG SRC='http://" + img + "/i/align" + HtmlEscape(u.Align) +
                    ".gif' WIDTH=12 HEIGHT=15>";
    if (!u.Klan.empty())
        s += "<IMG SRC='http://" + img + "/i/klan/" + HtmlEscape(u.Klan) +
             ".gif' WIDTH=24 HEIGHT=15>";
    s += "<B>" + login + "</B>";
    s += " [" + std::to_string(u.Level) + "]";
    if (!u.Id.empty())
        s += "<A HREF='/inf.pl?" + HtmlEscape(u.Id) + "' target='_blank'><IMG SRC='http://" + img +
             "/i/inf.gif' WIDTH=12 HEIGHT=11 ALT='" + W("Инф. о ") + login + "'></A>";
    if (!u.Name.empty())
        s += W(" Имя: <B>") + HtmlEscape(u.Name) + "</B>. ";
    s += W(" Город пребывания: <B>") + HtmlEscape(u.GameCity) + "</B>. ";
    if (!u.Room.empty())
        s += W(" Персонаж в клубе: <b>") + HtmlEscape(u.Room) + "</b>";
    s += "<br/>";
    return s;
}

}  // namespace

std::string CLoadMults::ZodiacName(int zodiac)
{
    static const char* names[] = {"Овен", "Телец", "Близнецы", "Рак",     "Лев",     "Дева",
                                  "Весы", "Скорпион", "Стрелец", "Козерог", "Водолей", "Рыбы"};
    // A sign outside 1..12 gives the ASCII "undef"; for example, 1 gives the first name, converted
    // to Windows-1251.
    if (zodiac < 1 || zodiac > 12)
        return "undef";
    return W(names[zodiac - 1]);
}

std::string CLoadMults::DivScript(const std::string& assignment)
{
    // Looks for divMults in the document, then in the QVINFO frame. The assignment is appended
    // unchanged, so it must be a complete JavaScript expression ending in ";".
    return "var o = document.getElementById('divMults');if(!o)o=top.frames['QVINFO'].document."
           "getElementById('divMults');if(o)o.innerHTML=" +
           assignment;
}

std::string CLoadMults::ReportText(const std::vector<std::string>& nicknames,
                                   const std::vector<std::unique_ptr<CBKUser>>& records,
                                   const std::string& imageHost)
{
    // Groups appear in sign order 1..12 and, within a sign, in nickname order; a sign with no
    // records is skipped, and a record whose Zodiac is outside 1..12 appears in no group.
    std::string s = "</i>";
    for (int z = 1; z <= 12; ++z) {
        std::string lines;
        for (const auto& r : records)
            if (r && r->Zodiac == z)
                lines += Line(*r, imageHost);
        if (lines.empty())
            continue;
        s += W(" Знак зодиака <B>") + ZodiacName(z) + "</B><br> " + lines;
    }
    // Records pair with nicknames by index; any nickname with no record is listed struck through
    // as not found.
    for (size_t i = 0; i < nicknames.size(); ++i)
        if (i >= records.size() || !records[i])
            s += "<s>" + HtmlEscape(nicknames[i]) + W("</s> персонаж не найден в базе.<br />");
    s += "<i>";
    return s;
}

std::shared_ptr<CLoadMults> CLoadMults::Start(std::weak_ptr<IScriptPage> page,
                                              std::vector<std::string> nicknames,
                                              TimerFactory& timers)
{
    std::shared_ptr<CLoadMults> loader(
        new CLoadMults(std::move(page), std::move(nicknames), timers));
    // With no nicknames, no timer and no self reference are set up, so the caller's pointer is the
    // only owner.
    if (loader->nicknames_.empty()) {
        loader->finished_ = true;  // nothing to ask for; freed with the caller's reference
        return loader;
    }
    // Keeps the loader alive across the timer and the downloads until Free releases it.
    loader->self_ = loader;
    loader->timer_->Start(kStepMs);
    return loader;
}

CLoadMults::CLoadMults(std::weak_ptr<IScriptPage> page, std::vector<std::string> nicknames,
                       TimerFactory& timers)
    : page_(std::move(page)), nicknames_(std::move(nicknames)), timer_(timers.CreateTimer())
{
    // One slot per nickname, null until a record is found, so ReportText can match them by index.
    records_.resize(nicknames_.size());
    timer_->SetCallback([this] { Step(); });
}

void CLoadMults::Free()
{
    finished_ = true;
    timer_->Stop();
    self_.reset();  // the last owner may be this: nothing may follow in the caller
}

void CLoadMults::Step()
{
    timer_->Stop();
    // Steps are only scheduled while nicknames remain; the loader is freed from the download's
    // end, never from inside its own timer.
    if (index_ >= nicknames_.size())
        return;
    if (auto page = page_.lock())
        page->RunScript(DivScript(W("'Запрос данных на <b>") + JsHtmlEscape(nicknames_[index_]) +
                                  "</b>.';"));
    // Valid because Start always creates the loader in a shared_ptr; the weak capture makes a
    // download that ends after Free do nothing.
    std::weak_ptr<CLoadMults> weak = shared_from_this();
    CBKUser::FetchShortInfo(nicknames_[index_], [weak](const std::string& text) {
        if (auto self = weak.lock())
            self->Arrived(text);
    });
}

void CLoadMults::Arrived(const std::string& text)
{
    std::shared_ptr<IScriptPage> page = page_.lock();
    // The loader is freed with no report if the page is gone or unavailable.
    if (!page || !page->Available()) {
        Free();
        return;
    }
    auto record = std::make_unique<CBKUser>();
    record->ParseInfo(text);
    // Copied before index_ advances, for the message below.
    const std::string nickname = nicknames_[index_];
    // A failed download ("") or an unknown character leaves Login empty, so the slot stays null
    // and the nickname is reported as not found.
    if (!record->Login.empty())
        records_[index_] = std::move(record);
    page->RunScript(DivScript(W("'Данные на <b>") + JsHtmlEscape(nickname) +
                              W("</b> получены!';")));
    ++index_;
    if (index_ < nicknames_.size()) {
        timer_->Start(kStepMs);
        return;
    }
    // The report is escaped into a double-quoted JavaScript string literal before it is assigned
    // to innerHTML.
    page->RunScript(DivScript("\"" + JsEscape(ReportText(nicknames_, records_, Hosts().imageHost)) +
                              "\";"));
    Free();
}

}  // namespace qv
