// The image cache through the running proxy: what is stored, what is served, and how.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "protocol/ProxyFixture.h"
#include "vantwire.h"

namespace qv::test {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

const std::string kGif = "GIF89a\x02\0\x02\0\x80\0\0\0\0\0\xff\xff\xff!\xf9\x04\0\0\0\0\0,\0\0\0\0\x02\0\x02\0\0\x02\x02\x84Q\0;"s;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string CachedAnswer(const std::string& image) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(image.size()) +
           "\r\nExpires: Sat, 17 Jun 2020 07:41:30 GMT\r\nLast-Modified: Wed, 09 Mar 2005 15:56:12 GMT\r\n"
           "Content-Type: image/png\r\n\r\n" +
           image;
}

class ImageCacheProxy : public ProxyFixture {
protected:
    std::string ImageReply(const std::string& bytes) {
        return CannedReply("HTTP/1.1 200 OK", {"Content-Type: image/gif", "Cache-Control: max-age=60"}, bytes);
    }
    std::string Get(const std::string& path, bool head = false) {
        return Exchange(Request(head ? "HEAD" : "GET", Url(kImageHost, path)), head);
    }
};

TEST_F(ImageCacheProxy, AnImageIsStoredAsItPassesAndThenServedFromTheCache) {
    const fs::path folder = EnableCache();
    const std::string reply = ImageReply(kGif);
    origin->Route("/i/items/a.gif?v=2", reply);
    origin->Route("/i/items/a.gif?v=3", reply);
    // First pass: the origin's answer unchanged, a copy on disk under the host and the path
    // without the query.
    EXPECT_EQ(Get("/i/items/a.gif?v=2"), reply);
    const fs::path file = folder / kImageHost / "i/items/a.gif";
    EXPECT_EQ(ReadFile(file), kGif);
    // The cache and every folder in it are private to the user.
    for (const fs::path& dir : {folder, folder / kImageHost, folder / kImageHost / "i", file.parent_path()})
        EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all) << dir;
    // Any later request for the same path on the same host is answered from the cache.
    EXPECT_EQ(Get("/i/items/a.gif?v=3"), CachedAnswer(kGif));
    EXPECT_EQ(Exchange(Request("GET", "http://IMG.ArenaGame.com.:" + std::to_string(origin->Port()) + "/i/items/a.gif")),
              CachedAnswer(kGif));
    EXPECT_EQ(Get("/i/items/a.gif", true), HeadOf(CachedAnswer(kGif)));
    // A browser that closes after this answer is told so, and the connection ends.
    BrowserClient closing(proxyPort);
    closing.Send(Request("GET", Url(kImageHost, "/i/items/a.gif"), "Connection: close\r\n"));
    std::string closed = CachedAnswer(kGif);
    closed.insert(closed.find("\r\n\r\n") + 2, "Connection: close\r\n");
    EXPECT_EQ(closing.ReadResponse(), closed);
    EXPECT_TRUE(closing.WaitClosed());
    EXPECT_EQ(origin->Requests().size(), 1u);
    // Loaded once, it is served from memory even after the file is gone.
    fs::remove(file);
    EXPECT_EQ(Get("/i/items/a.gif"), CachedAnswer(kGif));
    EXPECT_EQ(origin->Requests().size(), 1u);
}

TEST_F(ImageCacheProxy, OneHostsPictureIsNeverServedForAnotherHostsSamePath) {
    const fs::path folder = EnableCache();
    // (Paths of their own: the library keeps what it read in memory for its whole life.)
    origin->Route("/i/hosts/a.gif", ImageReply(kGif));
    EXPECT_EQ(Get("/i/hosts/a.gif"), ImageReply(kGif));
    EXPECT_EQ(Get("/i/hosts/a.gif"), CachedAnswer(kGif));
    // The same path on another game host goes to the network and gets a file of its own.
    const std::string other = "GIF89a-another-host";
    origin->Route("/i/hosts/a.gif", ImageReply(other));
    EXPECT_EQ(Exchange(Request("GET", Url(kGameHost, "/i/hosts/a.gif"))), ImageReply(other));
    EXPECT_EQ(Exchange(Request("GET", Url(kGameHost, "/i/hosts/a.gif"))), CachedAnswer(other));
    EXPECT_EQ(Get("/i/hosts/a.gif"), CachedAnswer(kGif));
    EXPECT_EQ(ReadFile(folder / kGameHost / "i/hosts/a.gif"), other);
    EXPECT_EQ(origin->Requests().size(), 2u);
    // A file of the earlier layout (folder + path, its host unknown) is never served: it misses
    // and the picture is fetched and stored under its host.
    WriteFile(folder / "i/old.gif", "GIF89a-of-unknown-origin");
    origin->Route("/i/old.gif", ImageReply(kGif));
    EXPECT_EQ(Get("/i/old.gif"), ImageReply(kGif));
    EXPECT_EQ(ReadFile(folder / kImageHost / "i/old.gif"), kGif);
    EXPECT_EQ(origin->Requests().size(), 3u);
}

TEST_F(ImageCacheProxy, CachedAnswersAreServedWithoutAskingTheBlockedHostCheck) {
    const fs::path folder = EnableCache();
    WriteFile(folder / kImageHost / "i/b.png", "\x89PNG\r\n\x1a\n-png-");
    BlockHost(kImageHost);
    EXPECT_EQ(Get("/i/b.png"), CachedAnswer("\x89PNG\r\n\x1a\n-png-"));
    EXPECT_TRUE(CheckedHosts().empty());
    EXPECT_EQ(Get("/i/c.png").rfind("HTTP/1.1 403 Forbidden\r\n", 0), 0u);
    EXPECT_TRUE(origin->Requests().empty());
}

TEST_F(ImageCacheProxy, OnlyKnownSignaturesAreStored) {
    struct Case {
        const char* name;
        std::string bytes;
        bool stored;
    };
    const Case cases[] = {
        {"GIF89a", kGif, true},
        {"GIF87a", "GIF87a\x01\0\x01\0rest"s, false},
        {"JPEG/JFIF", "\xff\xd8\xff\xe0\0\x10" "JFIF"s, true},
        {"JPEG/Exif", "\xff\xd8\xff\xe1\0\x10" "Exif"s, false},
        {"PNG", "\x89PNG\r\n\x1a\n"s, true},
        {"four bytes", "\x89PNG"s, false},
        {"HTML error text", "<html>not found</html>", false},
    };
    const fs::path folder = EnableCache();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/i/sig" + std::to_string(n++) + ".jpg";
        origin->Route(path, ImageReply(c.bytes));
        EXPECT_EQ(Get(path), ImageReply(c.bytes));
        EXPECT_EQ(fs::exists(folder / kImageHost / path.substr(1)), c.stored);
        EXPECT_EQ(Get(path), c.stored ? CachedAnswer(c.bytes) : ImageReply(c.bytes));
    }
}

TEST_F(ImageCacheProxy, OnlyWholeSuccessfulAnswersAreStored) {
    const fs::path folder = EnableCache();
    origin->Route("/i/missing.gif", CannedReply("HTTP/1.1 404 Not Found", {}, kGif));
    origin->Route("/i/cut.gif", "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n" + kGif, true);
    EXPECT_EQ(BodyOf(Get("/i/missing.gif")), kGif);
    BrowserClient browser(proxyPort);
    browser.Send(Request("GET", Url(kImageHost, "/i/cut.gif")));
    EXPECT_THROW(browser.ReadResponse(), std::runtime_error);  // closed before the promised length
    EXPECT_FALSE(fs::exists(folder / kImageHost / "i/missing.gif"));
    EXPECT_FALSE(fs::exists(folder / kImageHost / "i/cut.gif"));
}

TEST_F(ImageCacheProxy, RemoveFromCacheDropsCopyAndFileOfGameImagesOnly) {
    const fs::path folder = EnableCache();
    origin->Route("/i/r.gif", ImageReply(kGif));
    Get("/i/r.gif");
    EXPECT_EQ(Get("/i/r.gif"), CachedAnswer(kGif));  // now also in memory
    const fs::path file = folder / kImageHost / "i/r.gif";
    for (const char16_t* other : {u"http://capitalcity.arenagame.com/i/r.html", u"http://www.example.org/i/r.gif",
                                  u"http://capitalcity.arenagame.com/i/r.gif", u"/i/r.gif"}) {
        QV_RemoveFromCache(other);
        EXPECT_TRUE(fs::exists(file));
    }
    QV_RemoveFromCache(u"http://img.arenagame.com/i/r.gif?x=1");
    EXPECT_FALSE(fs::exists(file));
    // The next request goes to the network and stores the image again.
    EXPECT_EQ(Get("/i/r.gif"), ImageReply(kGif));
    EXPECT_EQ(origin->Requests().size(), 2u);
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(ImageCacheProxy, TheSwitchNeedsAFolderAndAnEmptyFolderSwitchesOff) {
    origin->Route("/i/s.gif", ImageReply(kGif));
    const fs::path folder = temp / "switch" / "cache";
    const std::u16string wide = folder.u16string();
    const unsigned char on = 1, off = 0;
    auto storedAfterRequest = [&] {
        Get("/i/s.gif");
        const bool stored = fs::exists(folder / kImageHost / "i/s.gif");
        fs::remove_all(temp / "switch");
        return stored;
    };
    QV_SetCacheEnabled(&on);  // no folder yet: stays off
    QV_SetCacheDirectory(wide.c_str());
    EXPECT_FALSE(fs::exists(folder));  // not created while off
    EXPECT_FALSE(storedAfterRequest());
    QV_SetCacheEnabled(&on);
    EXPECT_TRUE(fs::is_directory(folder));  // switching on creates it with its parents
    EXPECT_TRUE(storedAfterRequest());
    QV_SetCacheEnabled(&off);
    EXPECT_FALSE(storedAfterRequest());
    QV_SetCacheEnabled(&on);
    QV_SetCacheDirectory(u"");
    EXPECT_FALSE(storedAfterRequest());
    QV_SetCacheDirectory(wide.c_str());  // a folder alone does not switch it back on
    EXPECT_FALSE(storedAfterRequest());
}

TEST_F(ImageCacheProxy, KeysThatLeaveTheFolderAreNeitherStoredNorServed) {
    const fs::path folder = EnableCache();
    // A file beside the cache folder that a crafted key would reach.
    WriteFile(temp / "secret.gif", kGif);
    for (const std::string path : {"/../secret.gif", "/i/../../secret.gif"}) {
        SCOPED_TRACE(path);
        origin->Route(path, ImageReply("GIF89a-from-network"));
        EXPECT_EQ(Get(path), ImageReply("GIF89a-from-network"));
    }
    EXPECT_EQ(origin->Requests().size(), 2u);
    EXPECT_EQ(ReadFile(temp / "secret.gif"), kGif);
    EXPECT_EQ(fs::directory_iterator(folder), fs::directory_iterator());  // nothing stored at all
}

}  // namespace
}  // namespace qv::test
