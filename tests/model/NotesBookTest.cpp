// The notebook's sections and notes over the MyNotes element, the time text and the body's
// line breaks.
#include "model/CNotesBook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

using qv::CNotesBook;

namespace {

class NotesBook : public ::testing::Test {
protected:
    pugi::xml_document doc;
    // Each test starts from an empty MyNotes element under base. CNotesBook edits it in place, so
    // printing root shows the book's changes.
    pugi::xml_node root = doc.append_child("base").append_child("MyNotes");
};

// Sets TZ for one test and restores it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The old value is copied into old_ before setenv can change the environment the getenv
        // pointer refers to.
        if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
        setenv("TZ", tz, 1);
        // tzset makes the C library's time functions use the new zone.
        tzset();
    }
    ~ScopedTimeZone() {
        // With no earlier value, TZ is removed rather than left set. tzset runs again so later
        // tests see the restored zone.
        if (had_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

}  // namespace

TEST_F(NotesBook, FreshSectionGetsSectionOneAndNoNotes) {
    CNotesBook book(root);
    ASSERT_EQ(book.SectionCount(), 1);
    EXPECT_EQ(book.SectionTitle(0), "1");
    EXPECT_EQ(book.NoteCount(0), 0);
    CNotesBook again(root);  // a section is only made when there is none
    EXPECT_EQ(again.SectionCount(), 1);
}

TEST_F(NotesBook, NotesAreAddedSavedAndDeletedInTheDocument) {
    CNotesBook book(root);
    // AddNote returns the new note's index within its section, or -1 for a section that does not
    // exist.
    EXPECT_EQ(book.AddNote(0, "Список", "хлеб\nсоль", 100), 0);
    EXPECT_EQ(book.AddNote(0, "Второй", "", 200), 1);
    EXPECT_EQ(book.NoteTitles(0), (std::vector<std::string>{"Список", "Второй"}));

    ASSERT_TRUE(book.SaveNote(0, 0, "Покупки", "мука", 300));
    const CNotesBook::Note n = book.GetNote(0, 0);
    EXPECT_EQ(n.title, "Покупки");
    EXPECT_EQ(n.tm, 300);
    EXPECT_EQ(n.body, "мука");
    std::ostringstream xml;
    root.print(xml, "", pugi::format_raw);
    // A note with an empty body is written as an empty element, and tm holds exactly the number
    // passed in.
    EXPECT_EQ(xml.str(),
              "<MyNotes><section title=\"1\"><note title=\"Покупки\" tm=\"300\">мука</note>"
              "<note title=\"Второй\" tm=\"200\"/></section></MyNotes>");

    EXPECT_TRUE(book.DeleteNote(0, 0));
    EXPECT_EQ(book.NoteTitles(0), (std::vector<std::string>{"Второй"}));
    EXPECT_FALSE(book.DeleteNote(0, 5));
    // An index out of range on either side is refused without touching the document.
    EXPECT_FALSE(book.SaveNote(0, -1, "x", "y", 1));
    EXPECT_EQ(book.AddNote(7, "x", "y", 1), -1);
    EXPECT_EQ(book.GetNote(0, 9).title, "");
}

TEST_F(NotesBook, FirstSectionCanNeitherBeRenamedNorDeleted) {
    CNotesBook book(root);
    EXPECT_EQ(book.AddSection("Кланы"), 1);
    book.AddNote(1, "a", "b", 1);
    EXPECT_FALSE(book.RenameSection(0, "x"));
    EXPECT_FALSE(book.DeleteSection(0));
    EXPECT_EQ(book.SectionTitle(0), "1");

    EXPECT_TRUE(book.RenameSection(1, "Союзы"));
    EXPECT_EQ(book.SectionTitle(1), "Союзы");
    EXPECT_TRUE(book.DeleteSection(1));  // with its notes
    EXPECT_EQ(book.SectionCount(), 1);
    EXPECT_FALSE(book.DeleteSection(1));
}

TEST(NotesTime, ShownAsLocalTime) {
    {
        ScopedTimeZone utc("UTC0");
        EXPECT_EQ(CNotesBook::TimeText(1357549503), "07.01.2013 09:05:03");
    }
    // In POSIX TZ notation MSK-3 is three hours ahead of UTC, so the same instant shows 12:05:03
    // instead of 09:05:03.
    ScopedTimeZone moscow("MSK-3");
    EXPECT_EQ(CNotesBook::TimeText(1357549503), "07.01.2013 12:05:03");
    // A broken-down local time, with tm_year counted from 1900 and tm_isdst left to mktime, is
    // turned into an instant and back; the fields must come out the same.
    std::tm local{};
    local.tm_year = 113;
    local.tm_mon = 0;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 3;
    local.tm_isdst = -1;
    EXPECT_EQ(CNotesBook::TimeText(std::mktime(&local)), "07.01.2013 09:05:03");
}

TEST(NotesBody, LineBreaksOfEveryKindBecomeLineFeeds) {
    EXPECT_EQ(CNotesBook::BodyForDisplay("a\nb\n\nc"), "a\nb\n\nc");
    // A CRLF pair becomes one LF rather than two.
    EXPECT_EQ(CNotesBook::BodyForDisplay("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(CNotesBook::BodyForDisplay("a\rb"), "a\nb");
    EXPECT_EQ(CNotesBook::BodyForDisplay(""), "");
}
