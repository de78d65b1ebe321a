#include "battles/CBattleDiary.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/Cp1251.h"
#include "core/TMyRegistry.h"

namespace qv {

namespace {

bool WholeNumber(const std::string& text, long long& value)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == digits || i != text.size() || i - digits > 18)
        return false;
    value = std::strtoll(text.c_str() + start, nullptr, 10);
    return true;
}

pugi::xml_node Child(pugi::xml_node parent, const char* name, const std::string& id)
{
    for (pugi::xml_node n : parent.children(name))
        if (id == n.attribute("id").value())
            return n;
    pugi::xml_node n = parent.append_child(name);
    n.append_attribute("id") = id.c_str();
    return n;
}

long long Number(const char* text)
{
    long long v = 0;
    return WholeNumber(text, v) ? v : 0;
}

}  // namespace

bool CBattleDiary::Open(const std::string& programFolder)
{
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    inProgress_ = pugi::xml_node();
    return holder_.Open(folder + kFileName);
}

bool CBattleDiary::Save() { return holder_.Save(); }

bool CBattleDiary::LogTime(const std::string& logId, std::tm& local)
{
    long long seconds = 0;
    if (!WholeNumber(logId.substr(0, logId.find('.')), seconds))
        return false;
    const std::time_t t = static_cast<std::time_t>(seconds);
    return localtime_r(&t, &local) != nullptr;
}

void CBattleDiary::Record(const std::string& pers, const std::string& logId,
                          const std::string& damage, const std::string& hp,
                          const std::string& expa, const std::string& outcome, int cityNumber)
{
    if (logId.empty()) {
        if (!inProgress_)
            return;
        const long long gained = inProgress_.attribute("expa").as_llong(0);
        inProgress_.attribute("win").set_value(
            gained > 0 ? "yes" : Cp1251::ToUtf8(outcome).c_str());
        // A battle ends once; a second completion must not rewrite its outcome.
        inProgress_ = pugi::xml_node();
        return;
    }
    std::tm local{};
    if (!holder_.root || !LogTime(logId, local))
        return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4d", local.tm_year + 1900);
    pugi::xml_node year = Child(holder_.root, "year", buf);
    pugi::xml_node month = Child(year, "month", std::to_string(local.tm_mon + 1));
    pugi::xml_node day = Child(month, "day", std::to_string(local.tm_mday));

    long long experience = 0;
    if (!WholeNumber(expa, experience))
        experience = 0;
    if (experience < 0)
        experience = -experience;

    pugi::xml_node b = day.append_child("battle");
    b.append_attribute("pers") = Cp1251::ToUtf8(pers).c_str();
    b.append_attribute("id") = Cp1251::ToUtf8(logId).c_str();
    b.append_attribute("city") = cityNumber;
    b.append_attribute("damage") = Cp1251::ToUtf8(damage).c_str();
    b.append_attribute("hp") = Cp1251::ToUtf8(hp).c_str();
    b.append_attribute("expa") = experience;
    b.append_attribute("win") = "-";
    inProgress_ = b;
}

void CBattleDiary::Record(const std::string& pers, const std::string& logId,
                          const std::string& damage, const std::string& hp,
                          const std::string& expa, const std::string& outcome)
{
    const TMyRegistry* settings = MyRegistry();
    Record(pers, logId, damage, hp, expa, outcome, settings ? settings->cityNumber : 0);
}

CBattleDiary::Totals CBattleDiary::TotalsOf(pugi::xml_node node)
{
    Totals t;
    auto add = [&t](pugi::xml_node b) {
        t.damage += Number(b.attribute("damage").value());
        t.hp += Number(b.attribute("hp").value());
        t.expa += Number(b.attribute("expa").value());
        const std::string win = b.attribute("win").value();
        if (win == "yes")
            ++t.wins;
        else if (win == "no")
            ++t.losses;
    };
    if (std::string(node.name()) == "battle") {
        add(node);
        return t;
    }
    for (const pugi::xpath_node& b : node.select_nodes(".//battle"))
        add(b.node());
    return t;
}

std::vector<CBattleDiary::Row> CBattleDiary::RowsOf(pugi::xml_node day)
{
    std::vector<Row> rows;
    for (pugi::xml_node b : day.children("battle")) {
        Row r;
        r.battle = b;
        std::tm local{};
        if (LogTime(b.attribute("id").value(), local)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%02d.%02d.%4d %02d:%02d", local.tm_mday,
                          local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min);
            r.caption = buf;
        }
        r.city = b.attribute("city").as_int(0);
        r.damage = b.attribute("damage").value();
        r.hp = b.attribute("hp").value();
        r.expa = b.attribute("expa").value();
        const std::string win = b.attribute("win").value();
        r.state = win == "yes" ? 2 : win == "no" ? 1 : 0;
        rows.push_back(std::move(r));
    }
    return rows;
}

std::string CBattleDiary::LogAddress(pugi::xml_node battle, const std::string& cityHost)
{
    return "http://" + cityHost + "/logs.pl?log=" + battle.attribute("id").value();
}

std::string CBattleDiary::AnalysisAddress(pugi::xml_node battle, const std::string& cityHost)
{
    return "http://" + cityHost + "/logs.pl?analiz=" + battle.attribute("id").value();
}

}  // namespace qv
