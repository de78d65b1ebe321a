/*
 * Keeps the tracked characters as a vector of owned records and maps them to and from the
 * "persones" XML node. Load numbers the section elements from 0 in document order and turns each
 * "pers" child with a non-empty Login into a record tagged with that number. Save empties every
 * section and appends each record to the section at its Section index. Because Section is a
 * position among element children, the section-editing functions and the records' Section fields
 * must be changed together, which DeleteSection does by renumbering. Attributes are UTF-8 and are
 * converted to and from Windows-1251, except Notes, which passes through unconverted.
 */
#include "model/CBKUsers.h"

#include "core/Cp1251.h"
#include "core/MessageBoxes.h"

namespace qv {

namespace {

// Returns the index-th element child, skipping comments and text, so it counts sections exactly as
// Load does. A negative or too-large index gives a null node; for example, with children [comment,
// section A, section B], index 1 gives B.
pugi::xml_node SectionAt(pugi::xml_node persones, int index)
{
    if (index < 0)
        return {};
    int i = 0;
    for (pugi::xml_node s = persones.first_child(); s; s = s.next_sibling()) {
        if (s.type() != pugi::node_element)
            continue;
        if (i++ == index)
            return s;
    }
    return {};
}

// A missing attribute has pugixml's empty value, so the result is "" rather than an error.
std::string Attr(pugi::xml_node n, const char* name)
{
    return Cp1251::FromUtf8(n.attribute(name).value());
}

}  // namespace

CBKUser* CBKUsers::Item(int index) const
{
    // Out-of-range indices, including the -1 from IndexOf, give nullptr, which Find relies on.
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

int CBKUsers::Add(std::unique_ptr<CBKUser> user)
{
    items_.push_back(std::move(user));
    // Add always appends, so the new index is the last one.
    return Count() - 1;
}

int CBKUsers::IndexOf(const std::string& login) const
{
    // Linear scan with exact byte comparison of the Windows-1251 logins; with duplicates, the
    // first wins.
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)]->Login == login)
            return i;
    return -1;
}

CBKUser* CBKUsers::Find(const std::string& login) const { return Item(IndexOf(login)); }

std::unique_ptr<CBKUser> CBKUsers::Remove(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    // Ownership is moved out before the erase so the record survives; the records after it shift
    // down one index.
    std::unique_ptr<CBKUser> u = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
    return u;
}

// The pointer that Remove returns is dropped here, which frees the record.
void CBKUsers::Delete(int index) { Remove(index); }

void CBKUsers::Load(pugi::xml_node persones)
{
    // Counts only element children, matching SectionAt, so Save writes each record back to the
    // same section.
    int section = 0;
    for (pugi::xml_node s = persones.first_child(); s; s = s.next_sibling()) {
        if (s.type() != pugi::node_element)
            continue;
        for (pugi::xml_node p : s.children()) {
            // "pers" elements with a missing or empty Login are skipped; the check is on the raw
            // UTF-8 value.
            if (p.type() != pugi::node_element || !*p.attribute("Login").value())
                continue;
            auto u = std::make_unique<CBKUser>();
            u->Section = section;
            u->Login = Attr(p, "Login");
            u->Id = Attr(p, "SID");
            // Level, Rank, City and Online are assigned only when the attribute exists, so
            // otherwise the constructor's values stay.
            if (p.attribute("Level"))
                u->Level = p.attribute("Level").as_int(0);
            u->Align = Attr(p, "Align");
            u->Klan = Attr(p, "Klan");
            if (p.attribute("Rank"))
                u->Rank = Attr(p, "Rank");
            if (p.attribute("City"))
                u->GameCity = Attr(p, "City");
            u->Room = Attr(p, "Room");
            u->Battle = Attr(p, "Battle");
            if (p.attribute("Online"))
                u->LoginOnline = Attr(p, "Online");
            // Timer and Sty0..Sty4 read as 0 when absent.
            u->TimerEnabled = p.attribute("Timer").as_int(0);
            for (int i = 0; i < 5; ++i)
                u->Notify[static_cast<size_t>(i)] =
                    p.attribute(("Sty" + std::to_string(i)).c_str()).as_int(0);
            // The properties dialog's own fields (absent in lists written before them).
            u->TimerMinutes = p.attribute("TimerMin").as_int(u->TimerMinutes);
            // Each default is the field's current value, so a missing attribute keeps what the
            // constructor set, for example CreditKind -1.
            u->CreditKind = p.attribute("CreditKind").as_int(u->CreditKind);
            u->CreditSum = p.attribute("CreditSum").as_double(u->CreditSum);
            u->CreditDate = p.attribute("CreditDate").as_double(u->CreditDate);
            u->RepaySum = p.attribute("RepaySum").as_double(u->RepaySum);
            u->RepayDate = p.attribute("RepayDate").as_double(u->RepayDate);
            u->CreditRepaid = p.attribute("CreditRepaid").as_int(u->CreditRepaid);
            // Notes is stored as UTF-8 in the record, so no conversion is done.
            u->Notes = p.attribute("Notes").value();
            items_.push_back(std::move(u));
        }
        ++section;
    }
}

void CBKUsers::Save(pugi::xml_node persones) const
{
    // Every child of every section is removed first, so records deleted from the list vanish from
    // the file; the section elements and their titles remain.
    for (pugi::xml_node s = persones.first_child(); s; s = s.next_sibling())
        while (s.first_child())
            s.remove_child(s.first_child());
    for (const auto& u : items_) {
        // A record whose Section is -1 or past the last section is not written and is lost on the
        // next Load.
        pugi::xml_node s = SectionAt(persones, u->Section);
        if (!s)
            continue;
        pugi::xml_node p = s.append_child("pers");
        auto set = [&p](const char* name, const std::string& cp1251) {
            p.append_attribute(name) = Cp1251::ToUtf8(cp1251).c_str();
        };
        set("Login", u->Login);
        set("SID", u->Id);
        // Level and the integer flags are written as numbers; only the text fields go through set.
        p.append_attribute("Level") = u->Level;
        set("Align", u->Align);
        set("Klan", u->Klan);
        set("Rank", u->Rank);
        set("City", u->GameCity);
        set("Room", u->Room);
        set("Battle", u->Battle);
        set("Online", u->LoginOnline);
        p.append_attribute("Timer") = u->TimerEnabled;
        for (int i = 0; i < 5; ++i)
            p.append_attribute(("Sty" + std::to_string(i)).c_str()) =
                u->Notify[static_cast<size_t>(i)];
        p.append_attribute("TimerMin") = u->TimerMinutes;
        // The credit attributes are written only when a credit kind is set; otherwise Load falls
        // back to the defaults.
        if (u->CreditKind >= 0) {
            p.append_attribute("CreditKind") = u->CreditKind;
            p.append_attribute("CreditSum") = u->CreditSum;
            p.append_attribute("CreditDate") = u->CreditDate;
            p.append_attribute("RepaySum") = u->RepaySum;
            p.append_attribute("RepayDate") = u->RepayDate;
            p.append_attribute("CreditRepaid") = u->CreditRepaid;
        }
        // An empty Notes is omitted; Load reads a missing one back as "".
        if (!u->Notes.empty())
            p.append_attribute("Notes") = u->Notes.c_str();
    }
}

std::vector<int> CBKUsers::Rows(int section) const
{
    std::vector<int> rows;
    // Section -1 selects every record; the returned list indices stay valid only until the list
    // changes.
    for (int i = 0; i < Count(); ++i)
        if (section == -1 || items_[static_cast<size_t>(i)]->Section == section)
            rows.push_back(i);
    return rows;
}

int CBKUsers::CreateCharacter(const CBKUser& edited, int section)
{
    // The checks run in order: no section (with a warning), an empty login (silently), then a
    // duplicate login (with a warning).
    if (section < 0) {
        ShowWarning("Выбирете категорию");
        return -1;
    }
    if (edited.Login.empty())
        return -1;
    if (Find(edited.Login)) {
        ShowWarning("Персонаж с таким именем уже существет!");
        return -1;
    }
    // Copying the whole dialog record gives the new record its own alive token; OnUpdate is
    // cleared so a refresh of the tracked record does not call the dialog's handler.
    auto u = std::make_unique<CBKUser>(edited);
    u->OnUpdate = nullptr;
    u->Section = section;
    return Add(std::move(u));
}

std::vector<std::string> CBKUsers::SectionTitles(pugi::xml_node persones)
{
    std::vector<std::string> titles;
    // Titles are returned as raw UTF-8; a section without a title gives "".
    for (pugi::xml_node s = persones.first_child(); s; s = s.next_sibling())
        if (s.type() == pugi::node_element)
            titles.emplace_back(s.attribute("title").value());
    return titles;
}

int CBKUsers::AddSection(pugi::xml_node persones, const std::string& title)
{
    pugi::xml_node s = persones.append_child("section");
    s.append_attribute("title") = title.c_str();
    // The index is recounted over element children after the append, matching SectionAt; with 3
    // sections already present it returns 3.
    return static_cast<int>(SectionTitles(persones).size()) - 1;
}

bool CBKUsers::RenameSection(pugi::xml_node persones, int section, const std::string& title)
{
    pugi::xml_node s = SectionAt(persones, section);
    if (!s)
        return false;
    // Creates the title attribute if it is missing, so renaming also works on an untitled section.
    if (!s.attribute("title"))
        s.append_attribute("title");
    s.attribute("title").set_value(title.c_str());
    return true;
}

bool CBKUsers::DeleteSection(pugi::xml_node persones, int section)
{
    pugi::xml_node s = SectionAt(persones, section);
    if (!s)
        return false;
    // Removes the section element together with its "pers" children.
    persones.remove_child(s);
    // Walks backwards so that erasing record i does not shift the records still to visit. When
    // section 1 of 0..3 is deleted, its records are freed and sections 2 and 3 become 1 and 2;
    // records with Section -1 are left alone.
    for (int i = Count() - 1; i >= 0; --i) {
        CBKUser& u = *items_[static_cast<size_t>(i)];
        if (u.Section == section)
            Delete(i);
        else if (u.Section > section)
            --u.Section;
    }
    return true;
}

std::vector<std::string> CBKUsers::RowTexts(const CBKUser& u)
{
    auto t = [](const std::string& cp1251) { return Cp1251::ToUtf8(cp1251); };
    // Eleven columns in the order the row expects; "-" fills a fixed column, and Level and
    // TimerEnabled are printed as decimal numbers.
    return {t(u.Id),       t(u.Login), std::to_string(u.Level), t(u.Align),
            t(u.Klan),     t(u.Rank),  t(u.GameCity),           t(u.Room),
            t(u.Battle),   "-",        std::to_string(u.TimerEnabled)};
}

std::string CBKUsers::PanelScript() const
{
    // Entries are separated by "," with no comma after the last one, and each is followed by CRLF;
    // an empty list gives "users = {};UpdateSortView();".
    std::string s = "users = {";
    for (int i = 0; i < Count(); ++i) {
        s += items_[static_cast<size_t>(i)]->TrackedEntryText();
        if (i + 1 < Count())
            s += ",";
        s += "\r\n";
    }
    s += "};UpdateSortView();";
    return s;
}

}  // namespace qv
