/*
 * Checks how CQuickPhrases loads, reads and saves the chatqwords XML section. A section with fewer
 * than ten items loads as ten defaults, and a section with ten items loads those items. An index
 * outside the list reads as empty, and SetPhrase followed by Save writes a section that a fresh
 * object reads back.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "chat/CQuickPhrases.h"

namespace qv {
namespace {

TEST(QuickPhrases, FewerThanTenStoredGiveTheDefaults) {
    // The empty section and the two-item section both have fewer than ten items, so both must give
    // the default list.
    for (const char* xml : {"<chatqwords/>", "<chatqwords><item>one</item><item>two</item></chatqwords>"}) {
        pugi::xml_document doc;
        doc.load_string(xml);
        CQuickPhrases q;
        q.Load(doc.child("chatqwords"));
        ASSERT_EQ(q.Phrases().size(), 10u);
        EXPECT_EQ(q.Phrase(0), "Quovant #1");
        EXPECT_EQ(q.Phrase(9), "Quovant #10");
    }
}

TEST(QuickPhrases, StoredPhrasesRoundTripAndOutOfRangeIsEmpty) {
    pugi::xml_document doc;
    pugi::xml_node s = doc.append_child("chatqwords");
    // Exactly ten items are written, so the stored list is used instead of the defaults.
    for (int i = 0; i < 10; ++i) s.append_child("item").text().set(("Фраза " + std::to_string(i)).c_str());
    CQuickPhrases q;
    q.Load(s);
    EXPECT_EQ(q.Phrase(3), "Фраза 3");
    EXPECT_EQ(q.Phrase1251(3), "\xd4\xf0\xe0\xe7\xe0 3");
    // The indexes 10 and -1 lie on either side of the valid range 0..9.
    EXPECT_EQ(q.Phrase(10), "");
    EXPECT_EQ(q.Phrase(-1), "");
    q.SetPhrase(3, "привет всем");
    q.Save(s);
    CQuickPhrases again;
    again.Load(s);
    EXPECT_EQ(again.Phrase(3), "привет всем");
    EXPECT_EQ(again.Phrases().size(), 10u);
}

}  // namespace
}  // namespace qv
