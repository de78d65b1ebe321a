/*
 * Checks CMnemonics, which gives the captions of one menu distinct keyboard access letters by
 * putting "&" before a letter. Assign takes the captions and a string of reserved letters and
 * returns the marked captions. KeyOf reads a marked key back in lower case, or 0 when there is
 * none. WithRussianTwins pairs each Latin key letter with the Cyrillic letter on the same keyboard
 * key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CMnemonics.h"

namespace qv {
namespace {

using Captions = std::vector<std::string>;

TEST(MnemonicsTest, EachCaptionOfAMenuGetsItsOwnKey) {
    // Each case names its rule in what; for example, "Форум" gives up its initial Ф to the shorter
    // "Файл", which has fewer letters to choose from, and takes р instead.
    struct Case {
        const char* what;
        Captions in;
        std::string reserved;
        Captions out;
    } cases[] = {
        {"initials first", {"Файл", "Вид", "Окно"}, "", {"&Файл", "&Вид", "&Окно"}},
        {"a taken initial moves to the next word, then to any letter; fewer letters choose first",
         {"Обновить", "Открыть адрес", "Обмен"}, "", {"О&бновить", "Открыть &адрес", "&Обмен"}},
        {"a short caption keeps a key the longer ones could do without",
         {"Окно", "Настройки", "Форум", "Файл"}, "", {"&Окно", "&Настройки", "Фо&рум", "&Файл"}},
        {"letters compare without case", {"вход", "Выход"}, "", {"&вход", "В&ыход"}},
        {"a key the caption carries is kept and taken from the others",
         {"Панель", "&Добавить", "Девять"}, "", {"&Панель", "&Добавить", "Д&евять"}},
        {"reserved keys are never given", {"Быстрый", "Сеть"}, "бС", {"Б&ыстрый", "С&еть"}},
        {"digits and signs are no keys", {"100 %", "?"}, "", {"100 %", "?"}},
        {"a plain ampersand stays plain", {"R && D"}, "", {"&R && D"}},
        {"no free letter: unchanged", {"Аа", "аА", "А"}, "", {"&Аа", "аА", "А"}},
        {"Latin and Ё", {"Away", "Ёж", "Ель"}, "", {"&Away", "&Ёж", "&Ель"}},
        {"a Russian caption takes a Russian letter before a Latin initial",
         {"Обновить", "Отображение HTML"}, "", {"&Обновить", "О&тображение HTML"}},
        {"empty caption", {""}, "", {""}},
    };
    // The case's description is printed on failure, so it shows which rule broke.
    for (const Case& c : cases) EXPECT_EQ(CMnemonics::Assign(c.in, c.reserved), c.out) << c.what;
}

TEST(MnemonicsTest, KeysAreUniqueInALongMenu) {
    const Captions menu = {"Вход на сервер БК", "Переход на стартовую страницу", "Сохранить",
                           "Копировать куки в буфер ...", "Очистить куки БК ...",
                           "Удалить временные файлы интернета", "Очистить кэш картинок", "Выход"};
    // Every caption of this long menu must get a key, and no two keys may match.
    const Captions out = CMnemonics::Assign(menu);
    std::vector<char32_t> keys;
    for (const std::string& caption : out) {
        const char32_t key = CMnemonics::KeyOf(caption);
        // 0 would mean the caption got no key.
        ASSERT_NE(key, 0u) << caption;
        for (char32_t k : keys) EXPECT_NE(k, key) << caption;
        keys.push_back(key);
    }
}

TEST(MnemonicsTest, KeyOfAndRussianTwins) {
    EXPECT_EQ(CMnemonics::KeyOf("&Файл"), U'ф');
    // A digit marked with & counts as a key for KeyOf, even though Assign never gives one.
    EXPECT_EQ(CMnemonics::KeyOf("Физические (&1 на 1)..."), U'1');
    // "&&" is an escaped ampersand, not a mark.
    EXPECT_EQ(CMnemonics::KeyOf("R && D"), 0u);
    EXPECT_EQ(CMnemonics::KeyOf("Файл"), 0u);
    // Alt+B, Alt+S, Alt+M, Alt+C: the Russian letters on the same keys.
    EXPECT_EQ(CMnemonics::WithRussianTwins("BSMC"), "bиsыmьcс");
    // A digit and a sign have no twins, so the result is empty.
    EXPECT_EQ(CMnemonics::WithRussianTwins("1+"), "");
}

}  // namespace
}  // namespace qv
