/*
 * Keeps the battle diary as a pugixml tree of year, month and day elements with battle leaves.
 * Each change is also appended to a journal as a list of strings, so the file is not rewritten on
 * every change. Record turns a log id's Unix seconds into a local date and adds a battle, later
 * completing it with an outcome. Both steps become journal entries: "add" with ten fields and
 * "end" with four, and Replay can apply them to the tree again. Open replays what the journal
 * holds before opening it for appending, and Save empties it only after the whole document was
 * written.
 */
#include "battles/CBattleDiary.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/Cp1251.h"

namespace qv {

namespace {

// Accepts leading blanks, an optional sign and 1 to 18 digits with nothing after them. For
// example, " -42" gives -42, while "42 ", "+", "1.5" and "" give false. The 18-digit limit keeps
// the value, and its negation in Record, inside long long.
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
    // Parsing starts at the sign, not at the first digit, so "-42" keeps its minus.
    value = std::strtoll(text.c_str() + start, nullptr, 10);
    return true;
}

// Returns the first child of that name whose id matches, or appends a new one. AddBattle therefore
// reuses an existing year, month or day and creates only the missing levels.
pugi::xml_node Child(pugi::xml_node parent, const char* name, const std::string& id)
{
    for (pugi::xml_node n : parent.children(name))
        if (id == n.attribute("id").value())
            return n;
    pugi::xml_node n = parent.append_child(name);
    n.append_attribute("id") = id.c_str();
    return n;
}

// Anything that is not a whole number counts as 0, so "", "12.5" or "abc" add nothing to a total.
long long Number(const char* text)
{
    long long v = 0;
    return WholeNumber(text, v) ? v : 0;
}

}  // namespace

bool CBattleDiary::Open(const std::string& programFolder)
{
    // "prog" becomes "prog/daylogs/battles.xml"; a folder that already ends in "/" gets no second
    // slash.
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // Drops the state of any earlier document, so no node or journal of a previous file survives a
    // reopen.
    inProgress_ = pugi::xml_node();
    journal_.Close();
    replayed_ = 0;
    const bool opened = holder_.Open(folder + kFileName);
    // Without a root, no journal is read or opened, and Journal later does nothing.
    if (!holder_.root)
        return opened;
    // What the last run recorded after its last fold.
    for (const std::vector<std::string>& change : CDiaryJournal::Read(JournalPath())) {
        Replay(change);
        ++replayed_;
    }
    // The journal is opened before Save because Save empties it only when it is open; in the other
    // order the replayed changes would stay in it.
    journal_.Open(JournalPath());
    if (replayed_ > 0)
        Save();
    return opened;
}

std::string CBattleDiary::JournalPath() const
{
    return holder_.fileName.empty() ? std::string() : holder_.fileName + kJournalSuffix;
}

bool CBattleDiary::Save()
{
    // The document goes first, and the journal is emptied only after a successful write, so a
    // failed write keeps every change for the next Open.
    if (!holder_.Save())
        return false;
    if (journal_.IsOpen())
        journal_.Clear();
    return true;
}

pugi::xml_node CBattleDiary::AddBattle(const std::string& year, const std::string& month,
                                       const std::string& day, const std::string& pers,
                                       const std::string& id, const std::string& city,
                                       const std::string& damage, const std::string& hp,
                                       const std::string& expa)
{
    pugi::xml_node d = Child(Child(Child(holder_.root, "year", year), "month", month), "day", day);
    pugi::xml_node b = d.append_child("battle");
    b.append_attribute("pers") = pers.c_str();
    b.append_attribute("id") = id.c_str();
    b.append_attribute("city") = city.c_str();
    b.append_attribute("damage") = damage.c_str();
    b.append_attribute("hp") = hp.c_str();
    b.append_attribute("expa") = expa.c_str();
    // "-" marks a battle that has not ended yet.
    b.append_attribute("win") = "-";
    return b;
}

void CBattleDiary::Replay(const std::vector<std::string>& c)
{
    // Entries with another tag or field count are ignored. An add is skipped when its day already
    // holds a battle with the same id and pers.
    if (c.size() == 10 && c[0] == "add") {
        // Already in the diary when the last run wrote it but had not emptied the journal.
        for (pugi::xml_node y : holder_.root.children("year"))
            if (c[1] == y.attribute("id").value())
                for (pugi::xml_node m : y.children("month"))
                    if (c[2] == m.attribute("id").value())
                        for (pugi::xml_node d : m.children("day"))
                            if (c[3] == d.attribute("id").value())
                                for (pugi::xml_node b : d.children("battle"))
                                    if (c[5] == b.attribute("id").value() && c[4] == b.attribute("pers").value())
                                        return;
        AddBattle(c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]);
    } else if (c.size() == 4 && c[0] == "end") {
        // Of several battles with that id and pers, the last in document order gets the outcome.
        // Setting it again to the same text changes nothing, so replaying twice is harmless.
        pugi::xml_node last;
        for (const pugi::xpath_node& n : holder_.root.select_nodes(".//battle"))
            if (c[1] == n.node().attribute("id").value() && c[2] == n.node().attribute("pers").value())
                last = n.node();
        if (last)
            last.attribute("win").set_value(c[3].c_str());
    }
}

void CBattleDiary::Journal(const std::vector<std::string>& change)
{
    // With no journal open, the change lives only in memory until the next Save.
    if (!journal_.IsOpen())
        return;
    // Past the size, or when the journal cannot take the change, the diary is written whole.
    if (!journal_.Append(change) || journal_.Size() > kFoldBytes)
        Save();
}

bool CBattleDiary::LogTime(const std::string& logId, std::tm& local)
{
    long long seconds = 0;
    // Only the text before the first point counts; "1234567890.5" reads as 1234567890 seconds, and
    // an id without a point is read whole.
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
        // Without a battle in progress, a completion is ignored.
        if (!inProgress_)
            return;
        const long long gained = inProgress_.attribute("expa").as_llong(0);
        // Experience gained makes a win even when the log lines did not name the character; the
        // experience a lost battle costs (stored without its sign as well) does not.
        inProgress_.attribute("win").set_value(
            gained > 0 && !inProgressLostExperience_ ? "yes" : Cp1251::ToUtf8(outcome).c_str());
        const pugi::xml_node ended = inProgress_;
        // A battle ends once; a second completion must not rewrite its outcome.
        inProgress_ = pugi::xml_node();
        Journal({"end", ended.attribute("id").value(), ended.attribute("pers").value(),
                 ended.attribute("win").value()});
        return;
    }
    std::tm local{};
    // A missing root or a non-numeric id adds nothing, and the battle in progress stays as it was.
    if (!holder_.root || !LogTime(logId, local))
        return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4d", local.tm_year + 1900);

    long long experience = 0;
    // A missing or malformed experience is stored as "0".
    if (!WholeNumber(expa, experience))
        experience = 0;
    const bool lost = experience < 0;
    // For example, "-250" is stored as 250 and marks the battle as a loss.
    if (experience < 0)
        experience = -experience;

    // Exactly the ten fields Replay expects. Month and day are unpadded numbers such as "3", so
    // Child matches the same ids whether called from here or from Replay.
    std::vector<std::string> change = {"add", buf, std::to_string(local.tm_mon + 1),
                                       std::to_string(local.tm_mday), Cp1251::ToUtf8(pers),
                                       Cp1251::ToUtf8(logId), std::to_string(cityNumber),
                                       Cp1251::ToUtf8(damage), Cp1251::ToUtf8(hp),
                                       std::to_string(experience)};
    // The element is built from the very strings that go to the journal, so a replay rebuilds the
    // same element.
    inProgress_ = AddBattle(change[1], change[2], change[3], change[4], change[5], change[6],
                            change[7], change[8], change[9]);
    inProgressLostExperience_ = lost;
    Journal(change);
}

CBattleDiary::Totals CBattleDiary::TotalsOf(pugi::xml_node node)
{
    Totals t;
    auto add = [&t](pugi::xml_node b) {
        t.damage += Number(b.attribute("damage").value());
        t.hp += Number(b.attribute("hp").value());
        t.expa += Number(b.attribute("expa").value());
        const std::string win = b.attribute("win").value();
        // Any other win text, such as "-" or an outcome text, counts as neither a win nor a loss.
        if (win == "yes")
            ++t.wins;
        else if (win == "no")
            ++t.losses;
    };
    // A battle node counts itself; any other node sums all its descendant battles.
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
    // Only direct battle children are listed, and the caption stays empty when the id has no
    // leading number.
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
    // The id is appended as stored.
    return "http://" + cityHost + "/logs.pl?log=" + battle.attribute("id").value();
}

std::string CBattleDiary::AnalysisAddress(pugi::xml_node battle, const std::string& cityHost)
{
    return "http://" + cityHost + "/logs.pl?analiz=" + battle.attribute("id").value();
}

}  // namespace qv
