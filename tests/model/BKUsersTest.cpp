// The tracked characters list: load, save, sections, the window's character creation and the
// side panel's script.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/CXMLWraper.h"
#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "model/CBKUsers.h"

namespace qv {
namespace {

// Windows-1251 form of a UTF-8 literal, the code page the loaded records hold.
std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }

// Three sections in document order, with one record lacking a login. Sty0 to Sty4 feed Notify by
// index. No element has TimerMin, and the Враги record omits Level, Rank, City and Online.
const char* kPersones =
    "<base><persones>"
    "<section title='Друзья'>"
    "<pers Login='Странник' SID='11' Level='10' Align='2' Klan='Orden' Rank='Рыцарь' "
    "City='Capital city' Room='Зал' Battle='' Online='online' Timer='1' Sty0='0' Sty1='1' "
    "Sty2='0' Sty3='1' Sty4='0'/>"
    "<pers Login='' SID='12' Timer='1'/>"
    "</section>"
    "<section title='Враги'>"
    "<pers Login='Бродяга' SID='21' Align='0' Klan='' Room='' Battle='7' Timer='0' Sty0='1' "
    "Sty1='0' Sty2='1' Sty3='0' Sty4='1'/>"
    "</section>"
    "<section title='Должники'>"
    "<pers Login='Ловкач' SID='31' Level='12' Align='3' Klan='' Room='' Battle='' Timer='1' "
    "Sty0='0' Sty1='0' Sty2='0' Sty3='0' Sty4='0'/>"
    "</section>"
    "</persones></base>";

// The caller owns doc, so the returned node stays valid for the whole test; a parse failure is
// reported and leaves an empty node.
pugi::xml_node Persones(pugi::xml_document& doc)
{
    EXPECT_TRUE(doc.load_string(kPersones));
    return doc.child("base").child("persones");
}

// format_raw prints without indentation or line breaks, so the output can be compared as one exact
// string.
std::string Print(pugi::xml_node n)
{
    std::ostringstream ss;
    n.print(ss, "", pugi::format_raw);
    return ss.str();
}

TEST(BKUsers, LoadReadsSectionsAndFields)
{
    pugi::xml_document doc;
    CBKUsers users;
    users.Load(Persones(doc));
    ASSERT_EQ(users.Count(), 3);  // the record without a login is skipped
    const CBKUser& a = *users.Item(0);
    EXPECT_EQ(a.Login, W("Странник"));
    EXPECT_EQ(a.Id, "11");
    EXPECT_EQ(a.Level, 10);
    EXPECT_EQ(a.Rank, W("Рыцарь"));
    EXPECT_EQ(a.GameCity, "Capital city");
    EXPECT_EQ(a.Room, W("Зал"));
    EXPECT_EQ(a.LoginOnline, "online");
    EXPECT_EQ(a.TimerEnabled, 1);
    EXPECT_EQ(a.Notify, (std::array<int32_t, 5>{0, 1, 0, 1, 0}));
    // Section is the index of the enclosing section element, counted in document order.
    EXPECT_EQ(a.Section, 0);
    const CBKUser& b = *users.Item(1);
    EXPECT_EQ(b.Section, 1);
    EXPECT_EQ(b.Battle, "7");
    EXPECT_EQ(b.Level, 0);  // no attribute: stays at its default
    EXPECT_EQ(b.Notify, (std::array<int32_t, 5>{1, 0, 1, 0, 1}));
    EXPECT_EQ(users.Item(2)->Section, 2);
    EXPECT_EQ(users.Find(W("Ловкач")), users.Item(2));
    EXPECT_EQ(users.Find(W("ловкач")), nullptr);  // exact comparison
}

TEST(BKUsers, SaveWritesEveryAttribute)
{
    pugi::xml_document doc;
    pugi::xml_node persones = Persones(doc);
    CBKUsers users;
    users.Load(persones);
    users.Item(1)->Room = W("Холл");
    // Save rewrites the pers elements from the records. It writes every attribute even when empty,
    // plus TimerMin at its default 5, and the login-less element does not come back.
    users.Save(persones);
    EXPECT_EQ(Print(persones.child("section").next_sibling()),
              "<section title=\"Враги\"><pers Login=\"Бродяга\" SID=\"21\" Level=\"0\" "
              "Align=\"0\" Klan=\"\" Rank=\"\" City=\"\" Room=\"Холл\" Battle=\"7\" Online=\"\" "
              "Timer=\"0\" Sty0=\"1\" Sty1=\"0\" Sty2=\"1\" Sty3=\"0\" Sty4=\"1\" TimerMin=\"5\"/>"
              "</section>");
    // The login-less element is gone; a record of a missing section is not written.
    users.Item(0)->Section = 9;
    // A Section with no matching section element makes Save skip that record, so the first section
    // ends up empty and a reload finds two characters.
    users.Save(persones);
    EXPECT_EQ(persones.child("section").first_child(), pugi::xml_node());

    CBKUsers again;
    again.Load(persones);
    EXPECT_EQ(again.Count(), 2);
}

TEST(BKUsers, DialogFieldsSurviveSaveLoadAndRefresh)
{
    pugi::xml_document doc;
    pugi::xml_node persones = Persones(doc);
    CBKUsers users;
    users.Load(persones);
    // TimerMinutes, the credit fields, the repaid flag and the notes must round-trip through Save
    // and Load; credit dates are plain day numbers.
    CBKUser& u = *users.Item(0);
    u.TimerMinutes = 17;
    u.CreditKind = 1;
    u.CreditSum = 12.5;
    u.CreditDate = 45000;
    u.RepaySum = 3;
    u.RepayDate = 45010;
    u.CreditRepaid = 1;
    u.Notes = "долг до пятницы";
    users.Save(persones);

    CBKUsers again;
    again.Load(persones);
    const CBKUser& a = *again.Item(0);
    EXPECT_EQ(a.TimerMinutes, 17);
    EXPECT_EQ(a.CreditKind, 1);
    EXPECT_DOUBLE_EQ(a.CreditSum, 12.5);
    EXPECT_DOUBLE_EQ(a.CreditDate, 45000);
    EXPECT_DOUBLE_EQ(a.RepaySum, 3);
    EXPECT_DOUBLE_EQ(a.RepayDate, 45010);
    EXPECT_EQ(a.CreditRepaid, 1);
    EXPECT_EQ(a.Notes, "долг до пятницы");
    // A character without a credit keeps none after a round trip.
    EXPECT_EQ(again.Item(1)->CreditKind, -1);

    // A refresh copies game fields only; the dialog's fields stay.
    CBKUser refreshed;
    // CopyFrom fills a fresh record with game fields only. Copying that back into a full copy of a
    // leaves its notes and credit untouched; CopyPersonalFrom is the call that carries those
    // dialog fields.
    refreshed.CopyFrom(a);
    refreshed.Room = W("Холл");
    CBKUser tracked = a;
    tracked.CopyFrom(refreshed);
    EXPECT_EQ(tracked.Notes, a.Notes);
    EXPECT_DOUBLE_EQ(tracked.CreditSum, 12.5);
    CBKUser edited;
    edited.CopyPersonalFrom(a);
    EXPECT_EQ(edited.Notes, a.Notes);
    EXPECT_EQ(edited.CreditKind, 1);
    EXPECT_DOUBLE_EQ(edited.RepayDate, 45010);
}

TEST(BKUsers, DeletingASectionMovesLaterCharactersDown)
{
    pugi::xml_document doc;
    pugi::xml_node persones = Persones(doc);
    CBKUsers users;
    users.Load(persones);
    // Deleting section 1 removes its element and its one character, and moves Ловкач from section
    // 2 to 1. An index past the end returns false and leaves the count at two.
    ASSERT_TRUE(users.DeleteSection(persones, 1));
    EXPECT_FALSE(users.DeleteSection(persones, 5));
    ASSERT_EQ(users.Count(), 2);
    EXPECT_EQ(users.Item(1)->Login, W("Ловкач"));
    EXPECT_EQ(users.Item(1)->Section, 1);
    users.Save(persones);
    EXPECT_EQ(CBKUsers::SectionTitles(persones),
              (std::vector<std::string>{"Друзья", "Должники"}));
    EXPECT_STREQ(
        persones.select_node("section[@title='Должники']/pers").node().attribute("Login").value(),
        "Ловкач");
}

TEST(BKUsers, SectionsAddAndRename)
{
    pugi::xml_document doc;
    pugi::xml_node persones = Persones(doc);
    // AddSection returns the new section's index, 3 after the three existing ones, and
    // RenameSection returns false for an index with no section. Both work on the XML alone, with
    // no CBKUsers object.
    EXPECT_EQ(CBKUsers::AddSection(persones, "Новые"), 3);
    EXPECT_TRUE(CBKUsers::RenameSection(persones, 0, "Старые друзья"));
    EXPECT_FALSE(CBKUsers::RenameSection(persones, 7, "x"));
    EXPECT_EQ(CBKUsers::SectionTitles(persones),
              (std::vector<std::string>{"Старые друзья", "Враги", "Должники", "Новые"}));
}

TEST(BKUsers, RowsOfASectionOrAll)
{
    pugi::xml_document doc;
    CBKUsers users;
    users.Load(Persones(doc));
    // Rows(-1) lists every record's index; any other value lists the records in that section, or
    // none for an unknown one.
    EXPECT_EQ(users.Rows(-1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(users.Rows(1), (std::vector<int>{1}));
    EXPECT_TRUE(users.Rows(4).empty());
    // RowTexts gives eleven columns, from id through battle (empty here), followed for this record
    // by "-" and "1".
    EXPECT_EQ(CBKUsers::RowTexts(*users.Item(0)),
              (std::vector<std::string>{"11", "Странник", "10", "2", "Orden", "Рыцарь",
                                        "Capital city", "Зал", "", "-", "1"}));
}

TEST(BKUsers, CreateCharacterRules)
{
    pugi::xml_document doc;
    CBKUsers users;
    users.Load(Persones(doc));
    // Collects the message boxes raised during the test so they can be counted and read.
    MessageBoxCapture boxes;

    CBKUser edited;
    edited.Login = W("Странник");
    // A duplicate login and a missing section (-1) each return -1 with a box. An empty login also
    // returns -1 but shows none, so two boxes are expected.
    EXPECT_EQ(users.CreateCharacter(edited, 1), -1);
    edited.Login = W("Новичок");
    EXPECT_EQ(users.CreateCharacter(edited, -1), -1);
    edited.Login.clear();
    EXPECT_EQ(users.CreateCharacter(edited, 1), -1);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_NE(boxes.Boxes()[0].text.find("Персонаж с таким именем уже существет!"),
              std::string::npos);
    EXPECT_NE(boxes.Boxes()[1].text.find("Выбирете категорию"), std::string::npos);
    EXPECT_EQ(users.Count(), 3);

    edited.Login = W("Новичок");
    edited.TimerEnabled = 1;
    // A valid call appends the character at the end, returns its index and keeps its section and
    // timer flag, with no further box.
    const int index = users.CreateCharacter(edited, 2);
    ASSERT_EQ(index, 3);
    EXPECT_EQ(users.Item(index)->Section, 2);
    EXPECT_EQ(users.Item(index)->TimerEnabled, 1);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST(BKUsers, ListOperations)
{
    CBKUsers users;
    for (const char* login : {"a", "b", "c"}) {
        auto u = std::make_unique<CBKUser>();
        u->Login = login;
        users.Add(std::move(u));
    }
    // Remove hands the record back to the caller and shifts later ones down, and Delete destroys
    // its record. Out-of-range indexes give nullptr.
    std::unique_ptr<CBKUser> b = users.Remove(1);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Login, "b");
    EXPECT_EQ(users.IndexOf("c"), 1);
    users.Delete(0);
    EXPECT_EQ(users.Count(), 1);
    EXPECT_EQ(users.Remove(5), nullptr);
    EXPECT_EQ(users.Item(-1), nullptr);
}

TEST(BKUsers, PanelScript)
{
    CBKUsers users;
    // An empty list still produces the assignment and the UpdateSortView call.
    EXPECT_EQ(users.PanelScript(), "users = {};UpdateSortView();");
    for (const char* login : {"a", "b"}) {
        auto u = std::make_unique<CBKUser>();
        u->Login = login;
        u->Level = 3;
        users.Add(std::move(u));
    }
    // Entries are joined by a comma and CRLF, with a CRLF before the closing brace. Align is empty
    // because a new record, unlike a parsed one, has no "0" default.
    EXPECT_EQ(users.PanelScript(),
              "users = {\"a\":{id:'',level:'3',align:'',klan:'',rank:'',city:'',room:'',"
              "battle:'',online:''},\r\n"
              "\"b\":{id:'',level:'3',align:'',klan:'',rank:'',city:'',room:'',battle:'',"
              "online:''}\r\n};UpdateSortView();");
}

TEST(BKUsers, FileRoundTripInWindows1251)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(QV_BINARY_DIR) / "bkusers-test";
    // The directory is cleared first so no file from an earlier run is read back.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "users.xml").string();
    {
        CXMLWraper holder;
        ASSERT_TRUE(holder.Open(file));
        pugi::xml_node persones = holder.root.append_child("persones");
        CBKUsers::AddSection(persones, "Друзья");
        CBKUsers users;
        CBKUser edited;
        edited.Login = W("Странник");
        // Quotes, an ampersand and angle brackets in a Cyrillic room must survive XML escaping and
        // the Windows-1251 file.
        edited.Room = W("Зал \"Бойцов\" & <друзей>");
        edited.Notify = {0, 1, 1, 1, 0};
        ASSERT_EQ(users.CreateCharacter(edited, 0), 0);
        users.Save(persones);
        ASSERT_TRUE(holder.Save());
    }
    CXMLWraper holder;
    ASSERT_TRUE(holder.Open(file));
    CBKUsers users;
    users.Load(holder.root.child("persones"));
    ASSERT_EQ(users.Count(), 1);
    EXPECT_EQ(users.Item(0)->Login, W("Странник"));
    EXPECT_EQ(users.Item(0)->Room, W("Зал \"Бойцов\" & <друзей>"));
    EXPECT_EQ(users.Item(0)->Notify, (std::array<int32_t, 5>{0, 1, 1, 1, 0}));
}

}  // namespace
}  // namespace qv
