// The page library's two walls that need no engine: which inline scripts a page is shipped
// with (the only ones its policy lets run) and the program's marks on its own navigations.
#include <gtest/gtest.h>

#include <QUrl>

#include "browser/CResSchemeHandler.h"

using namespace qv;

namespace {
// Hashes of the texts, as the content policy names them.
const QString kEmpty = QStringLiteral("'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
const QString kAlert = QStringLiteral("'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI='");  // alert(1)
const QString kTwoLines = QStringLiteral("'sha256-sVMRVF2UzxwUn6O8qztk798o2ci3qGXQ4OE2l7yFKH0='");
const QString kNewlineFirst = QStringLiteral("'sha256-NnZJ78PIRqSQeHvyJ9f/0AlOLSck0Y52lRlYzuf5Zw8='");  // the same after a newline
}  // namespace

TEST(ResSchemeHandler, InlineScriptsAreNamedByTheirHashes) {
    struct Case {
        const char* html;
        QStringList hashes;
    };
    const std::vector<Case> cases = {
        {"<html><head><script>alert(1)</script></head></html>", {kAlert}},
        {"<SCRIPT type=\"text/javascript\">alert(1)</SCRIPT>", {kAlert}},
        {"<script></script>", {kEmpty}},
        // Scripts from files run by the library's origin, not by a hash.
        {"<script src=\"res://zozi.dll/vendor/purify.js\"></script><script src = 'a.js'></script>", {}},
        {"<script data-src=\"x\">alert(1)</script>", {kAlert}},
        // Line ends are hashed as the parser hands them on.
        {"<script>var a=1;\r\nvar b=2;\r</script>", {kTwoLines}},
        {"<scripts>alert(1)</scripts><noscript>alert(1)</noscript>", {}},
        {"<script>alert(1)</script><p>x</p><script>\nvar a=1;\nvar b=2;\n</script>", {kAlert, kNewlineFirst}},
        {"<script>alert(1)", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CResSchemeHandler::InlineScriptHashes(c.html), c.hashes) << c.html;
    }
}

TEST(ResSchemeHandler, ServedPagesCarryTheirHashesAndNoInlineAllowance) {
    const QByteArray page = CResSchemeHandler::WithPolicy("<html><head><title>t</title><script>alert(1)</script>", "tab.htm");
    const qsizetype policyEnd = page.indexOf("\">");
    ASSERT_GT(policyEnd, 0);
    const QString policy = QString::fromUtf8(page.left(policyEnd));
    EXPECT_TRUE(policy.contains(kAlert)) << policy.toStdString();
    EXPECT_FALSE(policy.contains(QStringLiteral("'unsafe-inline'; object"))) << policy.toStdString();
    EXPECT_FALSE(policy.section(QStringLiteral("script-src"), 1).section(';', 0, 0).contains(QStringLiteral("unsafe")));
    // The guard written at the head runs by its own hash.
    const QString guard = QString::fromUtf8(page.mid(page.indexOf("<script>")));
    const QStringList guardHash = CResSchemeHandler::InlineScriptHashes(guard.section(QStringLiteral("<title>"), 0, 0).toUtf8());
    ASSERT_EQ(guardHash.size(), 1);
    EXPECT_TRUE(policy.contains(guardHash[0]));
}

TEST(ResSchemeHandler, AMarkOpensThatPageOnceAndOnlyThatPage) {
    const QUrl chat(QStringLiteral("res://zozi.dll/chat.htm"));
    EXPECT_FALSE(CResSchemeHandler::TakeClientNavigation(chat));  // nobody marked it
    CResSchemeHandler::MarkClientNavigation(QUrl(QStringLiteral("res://zozi.dll/chat.htm#bottom")));
    EXPECT_FALSE(CResSchemeHandler::TakeClientNavigation(QUrl(QStringLiteral("res://zozi.dll/tab.htm"))));
    EXPECT_TRUE(CResSchemeHandler::TakeClientNavigation(chat));
    EXPECT_FALSE(CResSchemeHandler::TakeClientNavigation(chat));  // used up
    // Two navigations, two marks; addresses outside the library are never marked.
    CResSchemeHandler::MarkClientNavigation(QUrl(QStringLiteral("RES://ZOZI.DLL/encitem.htm?a=1")));
    CResSchemeHandler::MarkClientNavigation(QUrl(QStringLiteral("res://zozi.dll/encitem.htm?a=2")));
    CResSchemeHandler::MarkClientNavigation(QUrl(QStringLiteral("http://capitalcity.arenagame.com/encitem.htm")));
    EXPECT_TRUE(CResSchemeHandler::TakeClientNavigation(QUrl(QStringLiteral("res://zozi.dll/encitem.htm?a=2"))));
    EXPECT_TRUE(CResSchemeHandler::TakeClientNavigation(QUrl(QStringLiteral("res://zozi.dll/encitem.htm"))));
    EXPECT_FALSE(CResSchemeHandler::TakeClientNavigation(QUrl(QStringLiteral("res://zozi.dll/encitem.htm"))));
}
