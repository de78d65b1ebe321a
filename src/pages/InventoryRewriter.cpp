#include "pages/InventoryRewriter.h"

#include <algorithm>

#include "core/Cp1251.h"
#include "pages/PageEdit.h"
#include "core/text/TextSearch.h"
#include "core/text/TextSplit.h"

namespace qv {

using namespace pageedit;  // the page edit primitives and Cp are this file's vocabulary

namespace {

std::string Part(const std::vector<std::string>& parts, size_t number) {
    return number >= 1 && number <= parts.size() ? parts[number - 1] : std::string();
}

// The set links of one bar (equipment or tricks): caption = part 1, id = part 6 of each call.
void ReadSetLinks(const std::string& text, std::string_view marker, std::vector<QuickUseItem>& out) {
    size_t from = 0;
    for (;;) {
        const size_t h = Find(text, marker, from);
        if (h == npos) break;
        const size_t args = h + marker.size();
        from = args;
        const size_t close = Find(text, ")\"", args);
        if (close == npos) continue;
        const auto parts = QuickUseParts(text.substr(args, close + 1 - args));
        QuickUseItem item;
        item.attributes = {{"caption", Part(parts, 1)}, {"id", Part(parts, 6)}};
        out.push_back(std::move(item));
    }
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// An item's use call sits in an attribute: onclick="UseMagick('name',...)". Anything else with the
// same letters is not an item: the page's own inline definition ("function UseMagick(name, ...)
// {"), a call from its scripts, a longer name ending the same way. Taking them would read the
// next real call's arguments into a stray item. The call's ")" (outside quoted names, which may
// hold brackets) must close the attribute; the scan ends at the first double quote, since an
// attribute cannot hold one, and at a bracket that opens a call inside the arguments. Returns
// that ")" or npos; exhausted tells that no double quote follows at all, so no later call of
// the page can be an item either (and the page is not scanned again for each one).
size_t ItemCallClose(const std::string& text, size_t h, size_t args, bool& exhausted) {
    exhausted = false;
    if (h > 0 && IsNameChar(text[h - 1])) return npos;
    bool quoted = false;
    for (size_t i = args; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') return npos;
        if (quoted) {
            if (c == '\\') ++i;
            else if (c == '\'') quoted = false;
        } else if (c == '\'') {
            quoted = true;
        } else if (c == '(') {
            return npos;
        } else if (c == ')') {
            return i + 1 < text.size() && text[i + 1] == '"' ? i : npos;
        }
    }
    exhausted = true;
    return npos;
}

// The item use calls of one kind ("magicklogin(" or "UseMagick("), with their durability.
void ReadUseCalls(const std::string& text, std::string_view call, bool spell,
                  std::vector<QuickUseItem>& out) {
    static const std::string kDurability = Cp("Долговечность: ");
    size_t from = 0;
    for (;;) {
        const size_t h = Find(text, call, from);
        if (h == npos) break;
        const size_t args = h + call.size();
        bool exhausted = false;
        const size_t close = ItemCallClose(text, h, args, exhausted);
        if (exhausted) break;
        if (close == npos) {
            from = args;
            continue;
        }
        std::string durability = "-";
        const size_t d = Find(text, kDurability, close + 2);
        if (d != npos) {
            const size_t valueStart = d + kDurability.size();
            const size_t f = Find(text, "</FONT>", valueStart);
            if (f != npos) {
                durability = text.substr(valueStart, f - valueStart);
                const size_t gt = durability.find('>');
                if (gt != npos) durability.erase(0, gt + 1);
            }
        }
        auto parts = QuickUseParts(text.substr(args, close + 1 - args));
        if (parts.size() < 7) parts.resize(7);
        QuickUseItem item;
        if (spell) {
            item.attributes = {{"name", parts[0]}, {"img", parts[2]}, {"slot", parts[3]},
                               {"action", "2"}, {"durability", durability}};
            if (!parts[4].empty()) item.attributes.emplace_back("param1", parts[4]);
            if (!parts[5].empty()) item.attributes.emplace_back("param2", parts[5]);
        } else {
            item.attributes = {{"name", parts[0]}, {"img", parts[2]}, {"slot", parts[4]}};
            if (!parts[3].empty()) item.attributes.emplace_back("param1", parts[3]);
            item.attributes.emplace_back("action", "1");
            item.attributes.emplace_back("durability", durability);
        }
        // How long the item's effect lasts, from its own description (up to the end of its row).
        const size_t rowEnd = std::min(Find(text, "</TR>", close + 2), Find(text, call, close + 2));
        const size_t descriptionEnd = rowEnd == npos ? text.size() : rowEnd;
        if (const int minutes = EffectMinutes(std::string_view(text).substr(close + 2, descriptionEnd - (close + 2)));
            minutes > 0)
            item.attributes.emplace_back("minutes", std::to_string(minutes));
        out.push_back(std::move(item));
        // Without a durability after the call the scan of this kind ends here.
        if (d == npos) break;
        from = d + kDurability.size();
    }
}

}  // namespace

int EffectMinutes(std::string_view description) {
    static const std::string kOn = Cp(" на ");
    static const std::string kMinutes = Cp("мин");
    static const std::string kHours = Cp("час");
    for (size_t at = description.find(kOn); at != std::string_view::npos; at = description.find(kOn, at + 1)) {
        size_t i = at + kOn.size();
        long value = 0;
        const size_t digits = i;
        while (i < description.size() && description[i] >= '0' && description[i] <= '9' && value < 100000)
            value = value * 10 + (description[i++] - '0');
        if (i == digits || i >= description.size() || description[i] != ' ') continue;
        const std::string_view unit = description.substr(i + 1);
        if (unit.substr(0, kMinutes.size()) == kMinutes) return static_cast<int>(value);
        if (unit.substr(0, kHours.size()) == kHours) return static_cast<int>(value * 60);
    }
    return 0;
}

std::vector<std::string> QuickUseParts(const std::string& argumentText) {
    // The split of TextSplit::SplitKeep without keep and separator ",": a part follows each comma
    // found from the character after the part's first one, parts of one character are dropped,
    // and the tail loses the text's last character. Done here without the helper's large
    // reservation, since a backpack page splits hundreds of calls.
    std::vector<std::string> parts;
    auto add = [&](size_t from, size_t count) {
        if (count <= 1) return;
        std::string s;
        s.reserve(count);
        for (size_t i = from; i < from + count; ++i)
            if (argumentText[i] != '\'') s += argumentText[i];
        parts.push_back(TextSearch::Trim(s));
    };
    const size_t len = argumentText.size();
    size_t b = 0;  // 0-based start of the current part
    for (;;) {
        const size_t c = argumentText.find(',', b + 1);
        if (c == std::string::npos) break;
        add(b, c - b);
        b = c + 1;
    }
    if (b + 1 < len) add(b, len - 1 - b);
    return parts;
}

int InventorySectionType(const std::string& text) {
    static const std::string kEquipment = Cp("Обмундирование");
    static const std::string kSpells = Cp("Заклятия");
    static const std::string kElixirs = Cp("Эликсиры");
    static const std::string kOther = Cp("Прочее");
    static constexpr std::string_view kBar = "bgcolor=d4d2d2";
    const size_t x = Find(text, kBar);
    if (x == npos) return 0;
    const size_t y = Find(text, "<TD bgcolor=A5A5A5", x + kBar.size());
    if (y == npos) return 0;
    const size_t g1 = Find(text, ">", y + 1);
    if (g1 == npos) return 0;
    const size_t g2 = Find(text, ">", g1 + 1);
    if (g2 == npos) return 0;
    const size_t lt = Find(text, "<", g2 + 1);
    if (lt == npos) return 0;
    const std::string_view name = std::string_view(text).substr(g2 + 1, lt - g2 - 1);
    if (name == kEquipment) return 1;
    if (name == kSpells) return 2;
    if (name == kElixirs) return 3;
    if (name == kOther) return 4;
    return 0;
}

void RewriteInventory(std::string& text, const PageSnapshot& snapshot, InventoryData* data) {
    static const std::string kBackpack = Cp("<!--Рюкзак-->");
    static const std::string kComplectsBar = Cp("DrawBar('Комплекты'");
    static const std::string kComplectLink =
        Cp("\"Добавить комплект в избранное\" onclick=\"top.AddToQLaunch(");
    static const std::string kPriemsBar = Cp("DrawBar('Приемы'");
    static const std::string kPriemLink =
        Cp("\"Добавить набор приемов в избранное\" onclick=\"top.AddToQLaunch(");
    static const std::string kChest = Cp("В сундуке</TD><TD>В рюкзаке");
    static const std::string kStored = Cp("На сохранении</TD><TD>В рюкзаке");
    static const std::string kExpandAll = Cp("Развернуть всё");
    static const std::string kCollapseAll = Cp("Свернуть всё");
    static const std::string kWeight = Cp("(Масса");
    static const std::string kFoldAlt = Cp("Развернуть/свернуть");

    size_t p = Find(text, kBackpack);
    if (p == npos) return;

    // 1-3. Quick-use data for the current user.
    if (data) {
        if (Contains(text, kComplectsBar)) {
            data->complectsRead = true;
            ReadSetLinks(text, kComplectLink, data->complects);
        }
        if (Contains(text, kPriemsBar)) {
            data->priemsRead = true;
            ReadSetLinks(text, kPriemLink, data->priems);
        }
        const int type = InventorySectionType(text);
        data->sectionType = type;
        if (type >= 2 && type <= 4) {
            data->sectionRead = true;
            ReadUseCalls(text, "magicklogin(", true, data->sectionItems);
            ReadUseCalls(text, "UseMagick(", false, data->sectionItems);
        }
    }

    // 4. The expand-all button.
    const std::string button = "<INPUT TYPE=button value=\"" + kExpandAll +
                               "\" onclick=\"QV_HSB();\" id=\"QV_Bag\" style=\"cursor:pointer;\">";
    size_t q = Find(text, kChest);
    if (q == npos) q = Find(text, kStored);
    if (q != npos) {
        const size_t r = Find(text, "<TR>", q + 1);
        if (r != npos) {
            Insert(text, r, "<TR><TD colspan=2 align=center>" + button + "</TD></TR>");
            p = r;
        }
    } else {
        Insert(text, p, "<div align=center>" + button + "</div>");
    }

    // 5. Each item's description folds below its weight line. A folded block shows whole lines
    // (the durability line; a height in pixels cut the next line in half at today's font
    // sizes), and an opened one takes the room of its text instead of running over the rows
    // below.
    const std::string foldHead = "<IMG SRC=" + snapshot.imageHostBase +
                                 "/i/expand.gif WIDTH=10 HEIGHT=35 ALT=\"" + kFoldAlt +
                                 "\" style=\"cursor:pointer;\" align=right onclick=\"var o=document.all('QV_Bag";
    static constexpr std::string_view foldMid =
        "');o.style.overflow =o.style.overflow=='hidden'?'visible':'hidden';"
        "o.style.maxHeight=o.style.overflow=='hidden'?'1.3em':'none'\"><div style=\"max-height:1.3em; overflow: hidden;\" "
        "id=\"QV_Bag";
    static constexpr std::string_view foldTail = "\">";
    pageedit::Splicer splicer;
    int folded = 0;
    size_t e = Find(text, "</TABLE>", p + 1);
    size_t a = Find(text, kWeight, p + 1);
    while (a != npos && e != npos && a < e) {
        const size_t br = Find(text, "<BR>", a + 8);
        if (br == npos) break;
        const size_t at = br + 4;
        const std::string n = std::to_string(folded);
        std::string fold;
        fold.reserve(foldHead.size() + foldMid.size() + 16);
        fold.append(foldHead).append(n).append(foldMid).append(n).append(foldTail);
        splicer.Add(at, std::move(fold));
        a = Find(text, kWeight, at);
        // The table end found last is still the first one after a when a lies before it (the
        // inserted blocks hold none), so the page is not scanned again for every item.
        if (a != npos && (e == npos || e <= a)) e = Find(text, "</TABLE>", a + 1);
        ++folded;
    }
    splicer.Apply(text);

    // 6. The function behind the expand-all button.
    if (folded > 0) {
        const std::string script =
            "\n<SCRIPT LANGUAGE=\"JavaScript\">\nfunction QV_HSB(){\n"
            "var bnum=" + std::to_string(folded) + ";\n" +
            "var o=document.all(\"QV_Bag\")\nif (o.value==\"" + kExpandAll + "\"){\n\to.value=\"" +
            kCollapseAll +
            "\";\n\tfor (var k=0; k<bnum; k++){document.all(\"QV_Bag\"+k).style.overflow='visible';"
            "document.all(\"QV_Bag\"+k).style.maxHeight='none';}\n}else {\n\to.value=\"" +
            kExpandAll +
            "\";\n\tfor (var k=0; k<bnum; k++){document.all(\"QV_Bag\"+k).style.overflow='hidden';"
            "document.all(\"QV_Bag\"+k).style.maxHeight='1.3em';}\n}\n}\n</SCRIPT>\n";
        const size_t s = Find(text, "</SCRIPT>");
        if (s != npos) Insert(text, s + 9, script);
    }
}

}  // namespace qv
