/*
 * Rewrites the character information page in place through a fixed series of searches and
 * insertions on its Windows-1251 text. The first step needs the page's closing script tag, and
 * without one the function returns with no change. Each later step looks for its own markers and
 * is skipped alone when they are missing. Every step searches the text as the previous steps left
 * it. The character's name is read once from the page's drwfl call and reused by the buttons, the
 * battle link and the client's block.
 */
#include "pages/CharacterInfoRewriter.h"

#include <algorithm>

#include "core/Cp1251.h"
#include "pages/PageEdit.h"
#include "core/text/TextReplace.h"
#include "core/text/TextSearch.h"

namespace qv {

using namespace pageedit;  // the page edit primitives and Cp are this file's vocabulary

// The anchor toggles the div through HSD, which step 1 of RewriteCharacterInfo defines. The caller
// appends the content and the closing tag.
std::string CollapsibleBlockHeader(const std::string& id, const std::string& caption, bool hidden) {
    return "<a href=\"javascript:HSD('" + id + "');\">" + caption + "</a><div id='" + id + "'" +
           (hidden ? " style='display:none;'>" : ">");
}

std::string CityHostOfWord(const std::string& word, const PageSnapshot& snapshot) {
    if (word == "Abandoned") return snapshot.dungeonHost;
    if (word == "New") return snapshot.newCapitalHost;
    std::string label = word;
    // A word that already contains "city" is not extended. Example: "sun" gives "suncity" followed
    // by the first domain suffix.
    if (label.find("city") == npos) label += "city";
    return label + snapshot.domainSuffix1;
}

void RewriteCharacterInfo(std::string& text, const PageSnapshot& snapshot) {
    static const std::string kLockAlt = Cp("Приватное сообщение");
    static const std::string kLinkButton = Cp("Ссылка");
    static const std::string kLoginButton = Cp("Логин");
    static const std::string kAnalyserButton = Cp("Анализ поединков");
    static const std::string kGifts = Cp("Подарки:<BR>");
    static const std::string kGiftsCaption = Cp("Подарки");
    static const std::string kAllGifts = Cp(">Нажмите сюда, чтобы увидеть все подарки...</A>");
    static const std::string kQuestionnaire = Cp("<H3>Анкетные данные</H3>");
    // The caption begins with the Latin capital A.
    static const std::string kQuestionnaireCaption = Cp("Aнкетные данные");
    static const std::string kFinishedBattles = Cp("Завершенные поединки");

    // 1. The page's script block gets the fold and lock functions; without one nothing changes.
    size_t sp = Find(text, "</script>");
    if (sp == npos) sp = Find(text, "</SCRIPT>");
    if (sp == npos) return;
    // 9 is the length of "</script>", so the functions go right after the first script block
    // closes.
    Insert(text, sp + 9,
           "\n<script language=javascript>\nfunction HSD(a){\nvar ob=document.getElementById(a);\n"
           "ob.style.display = ob.style.display!='none'?'none':'block';\n}\n"
           "function qvtrap(nick){document.write('<IMG SRC=" +
               snapshot.imageHostBase + "/i/lock3.gif WIDTH=20 HEIGHT=15 ALT=\"" + kLockAlt +
               "\" onclick=\"external.OnPrivate(\\''+nick+'\\')\" style=\"cursor:hand\">');}</script>");

    // 2. The page's own lock calls draw the client's lock.
    ReplaceAll(text, "errtrap", "qvtrap");

    // For drwfl("Hero", ...) both give "Hero". name stops only at a quote followed by a comma,
    // while linkName stops at the first quote.
    const std::string name = TextSearch::TextBetween(text, "drwfl(\"", "\",");
    const std::string linkName = TextSearch::TextBetween(text, "drwfl(\"", "\"");

    // 3. Buttons under the character.
    if (!name.empty()) {
        const size_t p = Find(text, "drwfl(");
        if (p != npos) {
            const size_t q = Find(text, "<td>", p + 1);
            if (q != npos) {
                // The buttons are written at the start of the first cell after the drwfl call.
                Insert(text, q + 4,
                       "<script>var turl='http://'+document.location.hostname+'/inf.pl?login=" + name + "';" +
                           "var surl=\"\";" +
                           "surl+=\"<input type='button' value='" + kLinkButton +
                           "' onclick=\\\"window.clipboardData.setData('Text','\"+turl+\"')\\\">\";" +
                           "surl+=\" <input type='button' value='" + kLoginButton +
                           "' onclick=\\\"window.clipboardData.setData('Text','" + name + "')\\\">\";" +
                           "surl+=\" <input type='button' value='" + kAnalyserButton +
                           "' onclick=\\\"external.BattleAnalyzerSetLogin('" + name + "')\\\">\";" +
                           "document.write(surl);</script>");
            }
        }
    }

    // 4. Gifts fold into a block, closed when the page links to the full gift list.
    const size_t t = Find(text, kGifts);
    if (t != npos) {
        size_t m = Find(text, "&nbsp;<BR><small>");
        // The end marker "&nbsp;<BR><small>" is searched across the whole page. Only the "</td>"
        // fallback is searched after the gifts header.
        if (m == npos) m = Find(text, "</td>", t + kGifts.size() + 1);
        if (m != npos) {
            const size_t giftStart = t + kGifts.size();
            const std::string gifts = m > giftStart ? text.substr(giftStart, m - giftStart) : std::string();
            const bool hidden = Contains(text, kAllGifts);
            const std::string block =
                CollapsibleBlockHeader("podDiv", kGiftsCaption, hidden) + gifts + "</i></div>";
            // The span from the gifts header up to m is replaced, so the header itself gives way
            // to the folding link.
            text.replace(t, m > t ? m - t : 0, block);
        }
    }

    // 5. The questionnaire folds into a block and shows smileys.
    std::string answers = TextSearch::TextBetween(text, kQuestionnaire, "</td>");
    if (!answers.empty()) {
        // A smiley code ":name:" becomes an image from the snapshot's smile folder.
        for (const auto& s : snapshot.smiles)
            ReplaceAll(answers, ":" + s.img + ":",
                       "<img src='" + snapshot.imageHostBase + "/i/smile/" + s.img + ".gif'>");
        const std::string block = CollapsibleBlockHeader("ankDiv", kQuestionnaireCaption, false) +
                                  answers + "</div>\n</td></tr>";
        // The replaced span runs to "</tr>", so the block ends with the "</td></tr>" that the
        // replacement removes.
        text = TextReplace::ReplaceSpan(text, kQuestionnaire, "</tr>", block);
    }

    // 6. The character's finished battles in its home city.
    static constexpr std::string_view kCity = "style=\"font-weight:bold\">";
    static_assert(kCity.size() == 25);
    const size_t p = Find(text, kCity);
    if (p != npos) {
        const size_t wordStart = p + kCity.size();
        size_t wordEnd = Find(text, "</", wordStart + 1);
        const size_t blank = Find(text, " ", wordStart + 1);
        // The city word ends at the first blank or "</" after it, whichever comes first, or else
        // at the text's end. Example: "sun city</b>" gives "sun".
        if (blank != npos && (wordEnd == npos || blank < wordEnd)) wordEnd = blank;
        if (wordEnd == npos) wordEnd = text.size();
        const std::string word = text.substr(wordStart, wordEnd - wordStart);
        const std::string row = "<tr><td class=menutop align=center><a href='http://" +
                                CityHostOfWord(word, snapshot) + "/zayavka.pl?logs=1&date=&filter=" +
                                linkName + "' target=_blank>" + kFinishedBattles + "</a></td></tr>";
        const size_t tr = Find(text, "</tr>", p + 1);
        // The row goes right after the end of the table row that holds the city.
        if (tr != npos) Insert(text, tr + 5, row);
    }

    // 7. The client's own information block after the second rule.
    const size_t h1 = Find(text, "<hr ");
    if (h1 != npos) {
        // Searching from h1 + 4, past the first "<hr ", finds the second one. The script goes
        // right after that tag's ">".
        const size_t h2 = Find(text, "<hr ", h1 + 4);
        if (h2 != npos) {
            const size_t e = Find(text, ">", h2 + 4);
            if (e != npos)
                Insert(text, e + 1,
                       "<script language=javascript>document.write(external.QVInfScript(\"" + linkName +
                           "\"));</script>");
        }
    }
}

}  // namespace qv
