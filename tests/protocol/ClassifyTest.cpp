// Address classification as the proxy computes it for a request, through the exported call.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "protocol/HostName.h"
#include "vantwire.h"

namespace {

// One expected result of QV_Classify. kind is the returned page kind (-1 for none), host is the
// normalised host, and flags is the expected combination of the QV_FLAG_ bits.
struct Case {
    const char* address;
    int kind;
    const char* host;
    const char* path;  // the cache key is "/" + host + path (empty without a host)
    int flags;
};

// Short names so that expected flags read as G | P in the table rows.
constexpr int G = QV_FLAG_GAME_HOST, I = QV_FLAG_IMAGE, P = QV_FLAG_PAGE;

const Case kCases[] = {
    // Not game addresses.
    {"ftp://capitalcity.arenagame.com/main.pl", -1, "", "", 0},
    {"capitalcity.arenagame.com/main.pl", -1, "", "", 0},
    {"http://capitalcity.arenagame.com", -1, "capitalcity.arenagame.com", "", G},
    {"http://www.example.org/main.pl", -1, "www.example.org", "/main.pl", 0},
    // A game host is a game domain or a name below one at a label boundary; a foreign host that
    // merely contains a game domain is not one (its pages are not rewritten, its images not cached).
    {"http://arenagame.com/main.pl", 8, "arenagame.com", "/main.pl", G | P},
    {"http://www.arenagame.com.evil.test/main.pl", -1, "www.arenagame.com.evil.test", "/main.pl", 0},
    {"http://www.arenagame.com.evil.test/i/a.gif?v=2", -1, "www.arenagame.com.evil.test", "/i/a.gif?v=2", 0},
    {"http://evilarenagame.com/main.pl", -1, "evilarenagame.com", "/main.pl", 0},
    {"http://forum.arenagame.com.evil.test/forum.pl", -1, "forum.arenagame.com.evil.test", "/forum.pl", 0},
    {"http://evil.test/?http://capitalcity.arenagame.com/main.pl", -1, "evil.test", "/?http://capitalcity.arenagame.com/main.pl", 0},
    // Hosts are compared normalised: scheme and letters in any case, port and trailing dot dropped.
    {"HTTP://CapitalCity.ArenaGame.COM.:8080/main.pl", 8, "capitalcity.arenagame.com", "/main.pl", G | P},
    {"http://user@capitalcity.arenagame.ru/main.pl", 8, "capitalcity.arenagame.ru", "/main.pl", G | P},
    {"http://Forum.ArenaGame.com:80/forum.pl", 24, "forum.arenagame.com", "/forum.pl", G | P},
    {"http://capitalcity.arenagame.com?x=/main.pl", 8, "capitalcity.arenagame.com", "?x=/main.pl", G | P},
    {"http://[::1]:8080/main.pl", -1, "[::1]", "/main.pl", 0},
    // The first "http://" anywhere counts.
    {"view-source:http://capitalcity.arenagame.com/main.pl", 8, "capitalcity.arenagame.com", "/main.pl", G | P},
    {"http://capitalcity.arenagame.ru/shop.pl", 9, "capitalcity.arenagame.ru", "/shop.pl", G | P},
    // Every marker, and the precedence of later tests over earlier ones.
    {"http://capitalcity.arenagame.com/buttons.pl?battle=1", 0, "capitalcity.arenagame.com", "/buttons.pl?battle=1", G | P},
    {"http://capitalcity.arenagame.com/buttons.pl?list", 3, "capitalcity.arenagame.com", "/buttons.pl?list", G | P},
    {"http://capitalcity.arenagame.com/ch_r.pl?show=0.5", 4, "capitalcity.arenagame.com", "/ch_r.pl?show=0.5", G | P},
    {"http://capitalcity.arenagame.com/ch.pl?a=1", 4, "capitalcity.arenagame.com", "/ch.pl?a=1", G | P},
    {"http://capitalcity.arenagame.com/ch.pl?a=1&autofluder=1", 5, "capitalcity.arenagame.com", "/ch.pl?a=1&autofluder=1", G | P},
    {"http://capitalcity.arenagame.com/ch.pl", -1, "capitalcity.arenagame.com", "/ch.pl", G | P},
    {"http://capitalcity.arenagame.com/logs.pl?log=1", 6, "capitalcity.arenagame.com", "/logs.pl?log=1", G | P},
    {"http://capitalcity.arenagame.com/clans.pl", 7, "capitalcity.arenagame.com", "/clans.pl", G | P},
    {"http://capitalcity.arenagame.com/main.pl", 8, "capitalcity.arenagame.com", "/main.pl", G | P},
    {"http://capitalcity.arenagame.com/MAIN.PL", -1, "capitalcity.arenagame.com", "/MAIN.PL", G},
    {"http://capitalcity.arenagame.com/main.pl?alch_list=2", 18, "capitalcity.arenagame.com", "/main.pl?alch_list=2", G | P},
    {"http://capitalcity.arenagame.com/shop.pl?otdel=1", 9, "capitalcity.arenagame.com", "/shop.pl?otdel=1", G | P},
    {"http://capitalcity.arenagame.com/zayavka.pl", 10, "capitalcity.arenagame.com", "/zayavka.pl", G | P},
    {"http://capitalcity.arenagame.com/dungeon.pl", 11, "capitalcity.arenagame.com", "/dungeon.pl", G | P},
    {"http://capitalcity.arenagame.com/inf.pl?login=x", 16, "capitalcity.arenagame.com", "/inf.pl?login=x", G | P},
    {"http://capitalcity.arenagame.com/inf.pl?login=x&affair=1", 17, "capitalcity.arenagame.com", "/inf.pl?login=x&affair=1", G | P},
    {"http://capitalcity.arenagame.com/inf.pl?affair=1", 16, "capitalcity.arenagame.com", "/inf.pl?affair=1", G | P},
    {"http://capitalcity.arenagame.com/main.pl?a=/inf.pl", 16, "capitalcity.arenagame.com", "/main.pl?a=/inf.pl", G | P},
    {"http://capitalcity.arenagame.com/x/main.pl/inf.pl", 16, "capitalcity.arenagame.com", "/x/main.pl/inf.pl", G | P},
    {"http://capitalcity.arenagame.com/house.pl?room=6", 19, "capitalcity.arenagame.com", "/house.pl?room=6", G | P},
    {"http://capitalcity.arenagame.com/house.pl?room=2", 19, "capitalcity.arenagame.com", "/house.pl?room=2", G | P},
    {"http://capitalcity.arenagame.com/house.pl?room=3", -1, "capitalcity.arenagame.com", "/house.pl?room=3", G | P},
    {"http://capitalcity.arenagame.com/Battle.html", 21, "capitalcity.arenagame.com", "/Battle.html", G | P},
    {"http://capitalcity.arenagame.com/battle.html", -1, "capitalcity.arenagame.com", "/battle.html", G | P},
    {"http://capitalcity.arenagame.com/Framework.html", 22, "capitalcity.arenagame.com", "/Framework.html", G | P},
    {"http://capitalcity.arenagame.com/smiles.html?from=/main.pl", 23, "capitalcity.arenagame.com", "/smiles.html?from=/main.pl", G | P},
    // The forum host with any of its markers beats everything; elsewhere the markers mean nothing.
    {"http://forum.arenagame.com/forum.pl", 24, "forum.arenagame.com", "/forum.pl", G | P},
    {"http://forum.arenagame.com/smiles.html?id=3", 24, "forum.arenagame.com", "/smiles.html?id=3", G | P},
    {"http://forum.arenagame.com/main.pl?x=1&n=2", 24, "forum.arenagame.com", "/main.pl?x=1&n=2", G | P},
    {"http://forum.arenagame.com/index.html", -1, "forum.arenagame.com", "/index.html", G | P},
    {"http://capitalcity.arenagame.com/forum.pl?id=1", -1, "capitalcity.arenagame.com", "/forum.pl?id=1", G | P},
    // Images: the query is cut from the key, and every image gets -1 even when it is also a page.
    {"http://img.arenagame.com/i/a.gif?v=2", -1, "img.arenagame.com", "/i/a.gif", G | I},
    {"http://img.arenagame.com/i/b.png", -1, "img.arenagame.com", "/i/b.png", G | I},
    {"http://capitalcity.arenagame.com/main.pl/a.jpg?x=1", -1, "capitalcity.arenagame.com", "/main.pl/a.jpg", G | I | P},
    {"http://img.arenagame.com/i/a.GIF", -1, "img.arenagame.com", "/i/a.GIF", G},
    // Not a game host: no image cut, no flags.
    {"http://www.example.org/a.gif?v=2", -1, "www.example.org", "/a.gif?v=2", 0},
};

// flags starts at -1, so a non-game address passes only if the call actually writes 0 rather than
// leaving the output untouched.
TEST(Classify, AddressesGiveKindHostKeyAndFlags) {
    for (const Case& c : kCases) {
        char host[256];
        char key[256];
        int32_t flags = -1;
        // 256-byte buffers are large enough for every address in the table, so nothing here is
        // cut.
        const int32_t kind = QV_Classify(c.address, host, sizeof host, key, sizeof key, &flags);
        EXPECT_EQ(kind, c.kind) << c.address;
        EXPECT_STREQ(host, c.host) << c.address;
        // The key must be "/" + host + path, or empty when there is no host. For example, host
        // "img.arenagame.com" with path "/i/a.gif" gives "/img.arenagame.com/i/a.gif".
        EXPECT_EQ(std::string(key), *c.host ? "/" + std::string(c.host) + c.path : std::string()) << c.address;
        EXPECT_EQ(flags, c.flags) << c.address;
    }
}

// The cache key separates different hosts. Differences in case, port, trailing dot, user info and
// image query all collapse to one key.
TEST(Classify, CacheKeysTellHostsApartAndSpellingsOfOneHostNot) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://img.arenagame.com/i/a.gif", "/img.arenagame.com/i/a.gif"},
        {"http://capitalcity.arenagame.com/i/a.gif", "/capitalcity.arenagame.com/i/a.gif"},
        {"http://emeraldscity.arenagame.ru/i/a.gif", "/emeraldscity.arenagame.ru/i/a.gif"},
        {"HTTP://IMG.ArenaGame.com.:8080/i/a.gif?v=9", "/img.arenagame.com/i/a.gif"},
        {"http://guest@img.arenagame.com/i/a.gif", "/img.arenagame.com/i/a.gif"},
    };
    for (const auto& [address, want] : cases) {
        char key[256];
        int32_t flags = 0;
        // A null host buffer with size 0 is accepted; only the key and flags are checked here.
        QV_Classify(address, nullptr, 0, key, sizeof key, &flags);
        EXPECT_STREQ(key, want) << address;
        EXPECT_EQ(flags, G | I) << address;
    }
}

// A 6-byte buffer holds 5 characters plus the terminator, so the host comes back as "capit". The
// kind is still 8, so classification uses the full host, not the cut copy.
TEST(Classify, OutputsAreCutToTheirBuffersAndMayBeNull) {
    char host[6];
    EXPECT_EQ(QV_Classify("http://capitalcity.arenagame.com/main.pl", host, sizeof host, nullptr, 0, nullptr), 8);
    EXPECT_STREQ(host, "capit");
    EXPECT_EQ(QV_Classify(nullptr, nullptr, 0, nullptr, 0, nullptr), -1);
}

// QV_SetGameHosts replaces global settings: two domain suffixes and a forum host. The last call
// restores the values the other tests expect. EXPECT failures do not abort the test, so that
// restore always runs.
TEST(Classify, GameHostsAreDeploymentValues) {
    QV_SetGameHosts(".othergame.net", ".othergame.org", "board.othergame.net");
    EXPECT_EQ(QV_Classify("http://capitalcity.arenagame.com/main.pl", nullptr, 0, nullptr, 0, nullptr), -1);
    EXPECT_EQ(QV_Classify("http://x.othergame.org/main.pl", nullptr, 0, nullptr, 0, nullptr), 8);
    EXPECT_EQ(QV_Classify("http://board.othergame.net/forum.pl", nullptr, 0, nullptr, 0, nullptr), 24);
    // An empty suffix matches no host (it would otherwise be "contained" in every host).
    QV_SetGameHosts("", nullptr, nullptr);
    // The empty first suffix now matches nothing, not even a host it would trivially be contained
    // in.
    EXPECT_EQ(QV_Classify("http://x.example.org/main.pl", nullptr, 0, nullptr, 0, nullptr), -1);
    // The second suffix was passed as nullptr and still matches, so a null argument leaves that
    // setting as it was.
    EXPECT_EQ(QV_Classify("http://x.othergame.org/main.pl", nullptr, 0, nullptr, 0, nullptr), 8);
    QV_SetGameHosts(".arenagame.com", ".arenagame.ru", "forum.arenagame.com");
    EXPECT_EQ(QV_Classify("http://capitalcity.arenagame.com/main.pl", nullptr, 0, nullptr, 0, nullptr), 8);
}

// NormalizeHost drops user info up to the last '@' and cuts at '/', '?' or '#'. It drops the port
// and trailing dots, lowercases letters, brackets a bare IPv6 address and removes stray brackets:
// "a]b[c:81" becomes "abc".
TEST(Classify, HostNamesNormaliseToOneSpellingAndMatchDomainsAtLabels) {
    const std::pair<const char*, const char*> names[] = {
        {"User@Blocked.Example.:80", "blocked.example"},
        {"a@b@Host.Name/path?q#f", "host.name"},
        {"HOST?x", "host"},
        {"host#frag:1", "host"},
        {"[::1]:8080", "[::1]"},
        {"::1", "[::1]"},
        {"[FE80::1%25eth0]", "[fe80::1%25eth0]"},
        {"[v4", "v4"},
        {"a]b[c:81", "abc"},
        {"name...", "name"},
        {"...", ""},
        {"", ""},
        {"127.0.0.1:80", "127.0.0.1"},
    };
    for (const auto& [text, normal] : names) {
        EXPECT_EQ(qv::wire::NormalizeHost(text), normal) << text;
        // Normalising a normal form must change nothing, so a host normalised twice keeps one
        // spelling.
        EXPECT_EQ(qv::wire::NormalizeHost(normal), normal) << text;
    }
    struct DomainCase {
        const char* host;
        const char* domain;
        bool in;
    };
    // HostIsInDomain normalises the domain as well, so leading or trailing dots, case, user info
    // and port do not matter. It matches only whole labels: "evilarenagame.com" is outside
    // ".arenagame.com". An empty or all-dot domain matches no host.
    const DomainCase domains[] = {
        {"arenagame.com", ".arenagame.com", true},
        {"img.arenagame.com", "arenagame.com", true},
        {"img.arenagame.com", ".ArenaGame.COM.", true},
        {"img.arenagame.com", "User@ArenaGame.com:80", true},
        {"evilarenagame.com", ".arenagame.com", false},
        {"arenagame.com.evil.test", ".arenagame.com", false},
        {"game.com", ".arenagame.com", false},
        {"x.example", "", false},
        {"x.example", "...", false},
    };
    for (const auto& c : domains) EXPECT_EQ(qv::wire::HostIsInDomain(c.host, c.domain), c.in) << c.host << " " << c.domain;
}

// QV_GetBuffer takes the wanted size by pointer and leaves it unchanged. The block has one byte
// more than asked, even for 0, and the test releases it with free.
TEST(Classify, GetBufferGivesOneMoreByte) {
    for (int32_t n : {0, 5, 100000}) {
        int32_t asked = n;
        char* block = QV_GetBuffer(&asked);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(asked, n);
        block[n] = '\0';  // the last byte of n + 1 is ours to write
        free(block);
    }
}

}  // namespace
