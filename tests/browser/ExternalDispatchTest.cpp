/*
 * Checks CExternalDispatch, which answers calls from page script by method name. Invoke takes
 * ExtValue arguments and fills an ExtCall with a result or a script to run. Handlers belong to one
 * instance: typed callbacks are bound with Bind, whose arguments are converted by rule, and raw
 * ExtCall handlers with SetHandler. FakeHost serves a fixed online list, records queued names and
 * gives the city log snippet. Static parts cover caller kinds from an origin, client image paths,
 * the dungeon map and the shared short-info object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <pugixml.hpp>

#include "browser/CDispObject.h"
#include "browser/CExternalDispatch.h"
#include "browser/IExternalHost.h"
#include "browser/TShortInfo.h"
#include "core/Cp1251.h"

using namespace qv;

namespace {

// A host with a fixed online list, recording the names queued for the lookup.
class FakeHost : public IExternalHost {
public:
    std::vector<OnlineEntryValues> online;
    std::vector<std::string> queued;
    int OnlineCount() override { return static_cast<int>(online.size()); }
    bool OnlineEntry(int i, OnlineEntryValues& out) override {
        // An index outside the list returns false, and the dispatcher then empties the online
        // object.
        if (i < 0 || i >= static_cast<int>(online.size())) return false;
        out = online[static_cast<size_t>(i)];
        return true;
    }
    // Keeps only the most recent list passed.
    void QueueMults(const std::vector<std::string>& names) override { queued = names; }
    std::string CityLogSnippet() override { return "<script>LogCity</script>"; }
};

// An array-kind object whose items are what FindMults passes on.
ExtValue Obj(std::vector<std::string> items) {
    ExtValue v;
    v.type = ExtValue::Type::Object;
    v.objectKind = "array";
    v.items = std::move(items);
    return v;
}

}  // namespace

// "InBattle" and "inBattle" share one dispid, but lookup is case-sensitive. Invoke returns false
// for an unknown name and true with no result for a known name without a handler.
TEST(ExternalDispatch, NamesAreCaseSensitiveAndShareIdentifiers) {
    ASSERT_NE(CExternalDispatch::Find("InBattle"), nullptr);
    ASSERT_NE(CExternalDispatch::Find("inBattle"), nullptr);
    EXPECT_EQ(CExternalDispatch::Find("InBattle")->dispid, CExternalDispatch::Find("inBattle")->dispid);
    EXPECT_EQ(CExternalDispatch::Find("INBATTLE"), nullptr);
    EXPECT_EQ(CExternalDispatch::Find("chatparse"), nullptr);

    CExternalDispatch ext;
    ExtCall call;
    EXPECT_FALSE(ext.Invoke("INBATTLE", {}, call));
    EXPECT_TRUE(ext.Invoke("BRBStatus", {}, call));
    EXPECT_EQ(call.result.kind, ExtResult::Kind::None);
}

// Every case expects Invoke to return true because the method exists; called shows whether the
// arguments passed conversion. A double with no fraction counts as an int, text never does.
// UpdateHP refuses five numbers, while AddToContact ignores an extra one.
TEST(ExternalDispatch, ArgumentRules) {
    // Each method bound as its handler takes it; the table says which want exactly as many.
    using Bind = std::function<void(CExternalDispatch&, bool&)>;
    const std::map<std::string, Bind> handlers = {
        {"AddToContact", [](CExternalDispatch& e, bool& c) { e.Bind("AddToContact", [&c](const std::string&) { c = true; }); }},
        {"MakeLogin", [](CExternalDispatch& e, bool& c) { e.Bind("MakeLogin", [&c](int) { c = true; }); }},
        {"UpdateHP", [](CExternalDispatch& e, bool& c) { e.Bind("UpdateHP", [&c](double, double, double, double) { c = true; }); }},
        {"ShowMenuEx", [](CExternalDispatch& e, bool& c) { e.Bind("ShowMenuEx", [&c](const ExtObject&, const ExtValue&) { c = true; }); }},
        {"AddEvent", [](CExternalDispatch& e, bool& c) { e.Bind("AddEvent", [&c](const std::string&, IntOrFlag) { c = true; }); }},
    };
    struct Case {
        const char* what;
        const char* method;
        std::vector<ExtValue> args;
        bool handled;
    };
    const std::vector<Case> cases = {
        {"text argument", "AddToContact", {ExtValue::Str("Сова")}, true},
        {"too few arguments", "AddToContact", {}, false},
        {"first argument of the wrong type", "AddToContact", {ExtValue::Int(5)}, false},
        {"int given as a whole double", "MakeLogin", {ExtValue::Dbl(1.0)}, true},
        {"int given as a fraction", "MakeLogin", {ExtValue::Dbl(1.5)}, false},
        {"int given as text", "MakeLogin", {ExtValue::Str("1")}, false},
        {"exactly four numbers", "UpdateHP", {ExtValue::Int(1), ExtValue::Dbl(2.5), ExtValue::Int(3), ExtValue::Int(4)}, true},
        {"five numbers where exactly four are wanted", "UpdateHP",
         {ExtValue::Int(1), ExtValue::Int(2), ExtValue::Int(3), ExtValue::Int(4), ExtValue::Int(5)}, false},
        {"more arguments than needed", "AddToContact", {ExtValue::Str("a"), ExtValue::Int(2)}, true},
        {"object argument", "ShowMenuEx", {Obj({}), ExtValue::Int(0)}, true},
        {"object missing", "ShowMenuEx", {ExtValue::Str("x"), ExtValue::Int(0)}, false},
        {"flag for int-or-flag", "AddEvent", {ExtValue::Str("x"), ExtValue::Bool(true)}, true},
    };
    for (const auto& c : cases) {
        CExternalDispatch ext;
        bool called = false;
        handlers.at(c.method)(ext, called);
        ExtCall call;
        EXPECT_TRUE(ext.Invoke(c.method, c.args, call)) << c.what;
        EXPECT_EQ(called, c.handled) << c.what;
    }
}

// OrMinusOne turns a first argument that is not an integer into -1 instead of skipping the
// handler.
TEST(ExternalDispatch, SetAutoAttacksTurnsNonIntegersIntoMinusOne) {
    CExternalDispatch ext;
    std::vector<int> got;
    ext.Bind("SetAutoAttacks", [&](OrMinusOne<int> attacks, int blocks) { got = {attacks.value, blocks}; });
    ExtCall call;
    ext.Invoke("SetAutoAttacks", {ExtValue::Str("x"), ExtValue::Int(2)}, call);
    EXPECT_EQ(got, (std::vector<int>{-1, 2}));
}

// Text methods answer with text. Without a handler the first argument comes back unchanged; with
// one, the handler's return value is the answer. QVGetActiveContent without a handler answers with
// empty text.
TEST(ExternalDispatch, TextMethodsAnswerTheTextAfterTheHandler) {
    CExternalDispatch ext;
    ExtCall call;
    // Without a handler the line comes back unchanged.
    ASSERT_TRUE(ext.Invoke("ChatParse", {ExtValue::Str("line"), ExtValue::Int(1)}, call));
    EXPECT_EQ(call.result.kind, ExtResult::Kind::Text);
    EXPECT_EQ(call.result.text, "line");

    int typeCode = -1;
    ext.Bind("ChatParse", [&](const std::string& line, ArgTypeCode kind) {
        typeCode = kind.code;
        return line + "!";
    });
    ASSERT_TRUE(ext.Invoke("ChatParse", {ExtValue::Str("line"), ExtValue::Str("kind")}, call));
    EXPECT_EQ(call.result.text, "line!");
    EXPECT_EQ(typeCode, 8);  // a string second argument

    ASSERT_TRUE(ext.Invoke("QVGetActiveContent", {}, call));
    EXPECT_EQ(call.result.text, "");
}

// Binding on one instance leaves the other without a handler, and an empty function unbinds it.
TEST(ExternalDispatch, HandlersBelongToOneBrowser) {
    CExternalDispatch a, b;
    int calls = 0;
    a.SetHandler("OnPrivate", [&](ExtCall&) { ++calls; });
    ExtCall call;
    b.Invoke("OnPrivate", {ExtValue::Str("x")}, call);
    EXPECT_EQ(calls, 0);
    a.Invoke("OnPrivate", {ExtValue::Str("x")}, call);
    EXPECT_EQ(calls, 1);
    a.SetHandler("OnPrivate", {});
    a.Invoke("OnPrivate", {ExtValue::Str("x")}, call);
    EXPECT_EQ(calls, 1);
}

// Without a handler the host's city log snippet goes into scriptToRun; once a handler is set, it
// runs instead and no script is returned.
TEST(ExternalDispatch, FillZaverWithoutHandlerRunsTheCityBlock) {
    FakeHost host;
    CExternalDispatch ext(&host);
    ExtCall call;
    ext.Invoke("QVFillZaver", {}, call);
    EXPECT_EQ(call.scriptToRun, "<script>LogCity</script>");
    bool handled = false;
    ext.SetHandler("QVFillZaver", [&](ExtCall&) { handled = true; });
    ExtCall second;
    ext.Invoke("QVFillZaver", {}, second);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(second.scriptToRun.empty());
}

// Every call returns the same object refilled in place, so a pointer kept from the first call
// shows the second entry. Field names match in any case, 3.5 prints as "3.5", and Id is the second
// field, kFirstId + 1. An index outside the list leaves the object empty.
TEST(ExternalDispatch, OnlineEntryObjectIsOneObjectRefilled) {
    FakeHost host;
    host.online = {{"Сова", 1000102, 3.01, "Лес", 9, 0, 1, 2, "x"}, {"Мрак", 1000103, 3.5, "", 10, 1, 0, 2, ""}};
    CExternalDispatch ext(&host);
    ExtCall first, second, out;
    ext.Invoke("GetOnlineLogin", {ExtValue::Int(0)}, first);
    ASSERT_EQ(first.result.kind, ExtResult::Kind::Object);
    const CDispObject* bag = first.result.object;
    ext.Invoke("GetOnlineLogin", {ExtValue::Int(1)}, second);
    EXPECT_EQ(second.result.object, bag);
    ASSERT_TRUE(bag->IndexOf("login"));
    EXPECT_EQ(bag->ValueAt(*bag->IndexOf("LOGIN")), "Мрак");
    EXPECT_EQ(bag->ValueAt(*bag->IndexOf("Align")), "3.5");
    EXPECT_EQ(*bag->IdOf("Id"), CDispObject::kFirstId + 1);
    EXPECT_EQ(bag->ValueAt(8), "");
    ext.Invoke("GetOnlineLogin", {ExtValue::Int(7)}, out);
    EXPECT_EQ(bag->Count(), 0u);
    ext.Invoke("OnlineLoginCount", {}, out);
    EXPECT_EQ(out.result.integer, 2);
}

// The short-info object is static and shared by every instance, so the test sets ready back to
// false at the end. LoginInfo gives nothing until it is ready. A second fill keeps eight fields
// with the nested "Calculated" first, and a reference taken earlier sees the new values.
TEST(ExternalDispatch, ShortInfoIsAbsentUntilFilled) {
    CExternalDispatch ext;
    ExtCall call;
    CExternalDispatch::SetShortInfoReady(false);
    ext.Invoke("LoginInfo", {}, call);
    EXPECT_EQ(call.result.kind, ExtResult::Kind::None);

    ShortInfoValues v;
    v.login = "Сова";
    v.level = 9;
    v.wisdom = 4;
    CExternalDispatch::ShortInfoObject().Fill(v);
    CExternalDispatch::SetShortInfoReady(true);
    ext.Invoke("LoginInfo", {}, call);
    ASSERT_EQ(call.result.kind, ExtResult::Kind::Object);
    const CDispObject& info = *call.result.object;
    EXPECT_EQ(info.NameAt(0), "Calculated");
    ASSERT_NE(info.NestedAt(0), nullptr);
    EXPECT_EQ(info.NestedAt(0)->ValueAt(*info.NestedAt(0)->IndexOf("wisdom")), "4");
    EXPECT_EQ(info.ValueAt(*info.IndexOf("Level")), "9");
    // A second fill replaces the values and keeps "Calculated" first.
    v.login = "Мрак";
    CExternalDispatch::ShortInfoObject().Fill(v);
    EXPECT_EQ(info.Count(), 8u);
    EXPECT_EQ(info.ValueAt(*info.IndexOf("login")), "Мрак");
    CExternalDispatch::SetShortInfoReady(false);
}

// Every item of the array argument reaches the host in order.
TEST(ExternalDispatch, FindMultsQueuesEveryItem) {
    FakeHost host;
    CExternalDispatch ext(&host);
    ExtCall call;
    ext.Invoke("FindMults", {Obj({"a", "b", "c"})}, call);
    EXPECT_EQ(host.queued, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ExternalDispatch, CallerKindComesFromTheOriginsHost) {
    using D = CExternalDispatch;
    D::Trust trust;
    trust.gameDomains = {"arenagame.com", "arenagame.ru"};
    trust.orderDomains = {"orvane-order.org"};
    trust.startHosts = {"home.quovant.example"};
    const std::vector<std::pair<std::string, D::Caller>> cases = {
        {"http://capitalcity.arenagame.com", D::kGame},
        {"http://capitalcity.arenagame.com:8080/main.pl", D::kGame},
        {"http://CAPITALCITY.ARENAGAME.COM/", D::kGame},
        {"https://www.arenagame.ru.", D::kGame},
        {"http://www.orvane-order.org/", D::kOrder},
        {"https://orvane-order.org.arenagame.com/", D::kGame},
        {"http://home.quovant.example/", D::kStartPage},
        {"https://HOME.quovant.example:8443", D::kStartPage},
        {"res://zozi.dll/chat.htm", D::kClient},
        {"res://zozi.dll", D::kClient},
        {"res://other.dll/", D::kUnknown},
        {"http://sub.home.quovant.example/", D::kUnknown},
        {"http://home.quovant.example.hostile.test/", D::kUnknown},
        {"http://arenagame.com/", D::kUnknown},
        {"http://capitalcity.arenagame.com.example.test/", D::kUnknown},
        {"http://example.test/x.arenagame.com/", D::kUnknown},
        {"http://capitalcity.arenagame.com@example.test/", D::kUnknown},
        {"http://example.test\\@capitalcity.arenagame.com/", D::kUnknown},
        {"http://evilarenagame.com/", D::kUnknown},
        {"file:///tmp/x.arenagame.com", D::kUnknown},
        {"about:blank", D::kUnknown},
        {"null", D::kUnknown},
        {"", D::kUnknown},
    };
    for (const auto& [address, kind] : cases) EXPECT_EQ(D::CallerOf(address, trust), kind) << address;
    // An unknown caller may call no method, so InvokeFrom refuses it even for a method a game
    // origin may call.
    EXPECT_TRUE(D::NamesFor(D::kUnknown).empty());

    CExternalDispatch ext;
    ExtCall call;
    EXPECT_FALSE(ext.InvokeFrom("http://example.test/", trust, "OnlineFrameName", {}, call));
    EXPECT_TRUE(ext.InvokeFrom("http://a.arenagame.com/", trust, "OnlineFrameName", {}, call));
    EXPECT_EQ(call.result.text, "activeusers");
    // An unknown name stays unknown for every caller.
    EXPECT_FALSE(ext.InvokeFrom("res://zozi.dll/", trust, "NoSuchCall", {}, call));
}

TEST(ExternalDispatch, ClientEnvPaths) {
    // The image paths sit under /i/ on the given host, and HereItemImgPath is the local
    // "/images/". Keys are case-sensitive, so "itemimgpath" and "" fall back to the base path.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"BaseImgPath", "http://img.test/i/"},
        {"ItemImgPath", "http://img.test/i/items/"},
        {"CharImgPath", "http://img.test/i/chars/"},
        {"ClanImgPath", "http://img.test/i/klan/"},
        {"ZodiacImgPath", "http://img.test/i/zodiac/"},
        {"BrandImgPath", "http://img.test/i/city/brand/"},
        {"HpMeterGreenImg", "http://img.test/i/misc/bk_life_green.gif"},
        {"ManaMeterImg", "http://img.test/i/misc/bk_life_beg_33.gif"},
        {"HereItemImgPath", "/images/"},
        {"itemimgpath", "http://img.test/i/"},
        {"", "http://img.test/i/"},
    };
    for (const auto& [key, path] : cases) EXPECT_EQ(CExternalDispatch::ClientEnvPath(key, "img.test"), path) << key;
}

// The map is read from d<dungeon>/f<floor> with cells named x<column>y<row>. Columns are drawn
// from the highest x down and headed by letters, and rows are headed by numbers from 1. The border
// attribute decides the cell style, and a caption becomes a Windows-1251 title.
TEST(ExternalDispatch, DungeonMap) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        "<base><d0><f0 width='2' height='1'><x1y0 border='256'/><x0y0 border='4369' caption='Вход'/></f0></d0></base>"));
    const pugi::xml_node root = doc.child("base");
    EXPECT_EQ(CExternalDispatch::DungeonMap(root, 0, 0),
              "<table border=0 cellspacing=0 cellpadding=0 class=qvdmTable>"
              "<tr><td class=qvdmTitle>&nbsp;</td><td class=qvdmTitle>B</td><td class=qvdmTitle>A</td></tr>"
              "<tr><td class=qvdmTitle>1</td>"
              "<td class=qvdmTd1 style=\"border-top:1px solid #666666;border-right:1px solid #666666;"
              "border-bottom:1px solid #666666;\">&nbsp;</td>"
              "<td class=qvdmTd1 style=\"\" title=\"" + Cp1251::FromUtf8("Вход") + "\">&nbsp;</td></tr></table>");
    // A missing cell, a missing floor and a missing dungeon.
    ASSERT_TRUE(doc.load_string("<base><d0><f0 width='1' height='1'/></d0></base>"));
    // A missing cell is drawn as an empty qvdmTd0 cell, while a missing floor or dungeon, or a
    // negative index, gives an empty string.
    EXPECT_NE(CExternalDispatch::DungeonMap(doc.child("base"), 0, 0).find("<td class=qvdmTd0>&nbsp;</td>"), std::string::npos);
    EXPECT_EQ(CExternalDispatch::DungeonMap(doc.child("base"), 0, 1), "");
    EXPECT_EQ(CExternalDispatch::DungeonMap(doc.child("base"), 1, 0), "");
    EXPECT_EQ(CExternalDispatch::DungeonMap(doc.child("base"), -1, 0), "");
}
