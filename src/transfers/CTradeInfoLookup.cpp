/*
 * Looks a nick up on the trade-information service and reports the result in the chat. Start
 * downloads the list page on a CIFileThread. Its end handler turns the answer into one HTML line
 * with BuildLine, wraps it in a chat script with ChatScript and runs it through the given runner.
 * Text pulled from the answer is HTML-escaped before it enters the line.
 */
#include "transfers/CTradeInfoLookup.h"

#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/text/TextEscape.h"
#include "core/text/TextNumbers.h"
#include "core/text/TextSearch.h"
#include "transfers/CIFileThread.h"
#include "transfers/IScriptRunner.h"

namespace qv {

namespace {

std::string Html(std::string_view s) { return TextEscape::EscapeHtml(s); }

}  // namespace

std::string CTradeInfoLookup::ListUrl(const std::string& serviceHost, const std::string& nick) {
    // The nick is escaped with EscapeAll, the same escaping used for the search link BuildLine
    // adds.
    return "http://" + serviceHost + "/list.php?nick=" + TextEscape::EscapeAll(nick);
}

std::string CTradeInfoLookup::BuildLine(const std::string& nick, const std::string& answer,
                                        const std::string& serviceName, const std::string& imageHost) {
    // The fixed texts are converted to Windows-1251 once, matching the encoding of the answer and
    // nick they are joined with.
    static const std::string kFailed = Cp1251::FromUtf8(":</b> Ошибка при загрузке");
    static const std::string kAbout = Cp1251::FromUtf8(":</b> Информация о ");
    static const std::string kRating = Cp1251::FromUtf8("Рейтинг: ");
    const std::string name = Html(serviceName);
    // An empty answer, which is also what a failed download leaves, gives only the error line: the
    // bold service name followed by ":</b> Ошибка при загрузке".
    if (answer.empty()) return "<b>" + name + kFailed;

    // Each field is the text between two markers; an empty result leaves that part out of the
    // line.
    const std::string clan = TextSearch::TextBetween(answer, imageHost + "/i/klan/", ".gif");
    const std::string bracket = TextSearch::TextBetween(answer, "<nobr>[", "]");
    const std::string rating = TextSearch::TextBetween(answer, kRating, "</div>");
    const std::string error = TextSearch::TextBetween(answer, "<div class='error'>", "</div>");

    std::string line = "<b>" + name + kAbout;
    if (!clan.empty())
        line += "<img src='http://" + imageHost + "/i/klan/" + Html(clan) + ".gif' alt='" + Html(clan) + "'>";
    line += "<SPAN>" + Html(nick) + "</SPAN>";
    if (!bracket.empty()) line += " [" + Html(bracket) + "]";
    if (!rating.empty()) {
        // The rating's sign picks the colour: a rating reading 5 is green, -2 red, and 0 black.
        const double value = TextNumbers::ReadDecimal(TextSearch::Trim(rating), 0);
        const char* colour = value > 0 ? "green" : value < 0 ? "red" : "black";
        line += std::string(" <font color='") + colour + "'>" + Html(rating) + "</font>";
    }
    if (!error.empty()) line += " <b>[<font color='red'>" + Html(error) + "</font>]</b>";
    // The trailing " | " link opens the service's search for the same nick in a new window.
    line += " <a href='http://" + serviceName + "/search.php?nick=" + TextEscape::EscapeAll(nick) +
            "' target='_blank'> | </a>";
    return line;
}

std::string CTradeInfoLookup::ChatScript(const std::string& line) {
    std::string quoted;
    quoted.reserve(line.size() + 8);
    // Escapes backslash, single quote, CR and LF so the line stays one single-quoted script
    // string; for example, it's becomes it\'s.
    for (char c : line) {
        switch (c) {
            case '\\': quoted += "\\\\"; break;
            case '\'': quoted += "\\'"; break;
            case '\r': quoted += "\\r"; break;
            case '\n': quoted += "\\n"; break;
            default: quoted += c;
        }
    }
    return "top.QV.addChat('" + quoted + "', true);";
}

void CTradeInfoLookup::Start(const std::string& nick, MainThreadPoster& poster, IScriptRunner& runner) {
    const Deployment& hosts = Hosts();
    CIFileThread* t = CIFileThread::New(poster);
    t->Url = ListUrl(hosts.tradeInfoHost, nick);
    // The nick and both hosts are copied into the handler; runner is held by reference, hence the
    // header's rule that it outlive the download.
    t->OnTerminate = [nick, &runner, service = hosts.tradeInfoHost, image = hosts.imageHost](CIFileThread& done) {
        runner.RunScript(ChatScript(BuildLine(nick, done.ResultText, service, image)));
    };
    t->Start();
}

}  // namespace qv
