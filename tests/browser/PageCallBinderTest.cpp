/*
 * Tests that typed handlers can be bound to page calls. Each parameter type converts a page's
 * argument or refuses the call, and the return type becomes the call's answer. The test checks
 * this directly through CPageCallBinder::Bind and then by name on CExternalDispatch, where a
 * binding must match the method's answer kind and a member function binds together with its
 * object. Recorder handlers write what they receive into a caller's string through the Show
 * overloads, so an empty string afterwards means the handler never ran.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "browser/CExternalDispatch.h"
#include "browser/CPageCallBinder.h"

using namespace qv;

namespace {

using B = CPageCallBinder;

std::string Show(const std::string& v) { return "'" + v + "'"; }
std::string Show(int v) { return std::to_string(v); }
std::string Show(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}
std::string Show(bool v) { return v ? "true" : "false"; }
std::string Show(IntOrFlag v) { return "flag " + std::to_string(v.value); }
// Only the value's type is shown, plus the kind for objects, so an "any" parameter is checked by
// what kind of value arrived, e.g. "null, double".
std::string Show(const ExtValue& v) {
    switch (v.type) {
        case ExtValue::Type::Undefined: return "undefined";
        case ExtValue::Type::Null: return "null";
        case ExtValue::Type::Bool: return "bool";
        case ExtValue::Type::Int: return "int";
        case ExtValue::Type::Double: return "double";
        case ExtValue::Type::String: return "string";
        case ExtValue::Type::Object: return "object " + v.objectKind;
    }
    return "?";
}
// Only the held value is printed, so a refused conversion reads as the plain -1 the expected
// strings spell out.
std::string Show(OrMinusOne<int> v) { return Show(v.value); }
std::string Show(OrMinusOne<double> v) { return Show(v.value); }
std::string Show(ArgTypeCode v) { return "code " + std::to_string(v.code); }

// A handler of parameters A... that writes down what it was given.
template <class... A>
B::Bound Recorder(std::string& seen) {
    // The lambda takes A... by value, and the fold joins Show of each with ", ". The lambda holds
    // seen by reference, so the string must outlive every call of the returned Bound.
    return B::Bind([&seen](A... a) {
        seen.clear();
        ((seen += (seen.empty() ? "" : ", ") + Show(a)), ...);
        // A handler with no parameters leaves "()" rather than "", which tells "ran with nothing"
        // apart from "never ran".
        if (seen.empty()) seen = "()";
    });
}

// Builds an object value of kind "array" holding string items, which Show renders as "object
// array".
ExtValue Array(std::vector<std::string> items) {
    ExtValue v;
    v.type = ExtValue::Type::Object;
    v.objectKind = "array";
    v.items = std::move(items);
    return v;
}
// The type is set explicitly because the cases use ExtValue{} separately as the "nothing passed"
// value, and the two must stay distinct, e.g. type codes 0 and 1.
ExtValue Null() {
    ExtValue v;
    v.type = ExtValue::Type::Null;
    return v;
}
ExtValue Str(const char* s) { return ExtValue::Str(s); }
ExtValue Int(int i) { return ExtValue::Int(i); }
ExtValue Dbl(double d) { return ExtValue::Dbl(d); }
ExtValue Flag(bool b) { return ExtValue::Bool(b); }

}  // namespace

// Handler parameter types × what a page passes → what the handler receives, or a refusal
// (nullopt: the handler is not called).
TEST(PageCallBinder, ParameterTypesConvertTheArguments) {
    using Make = B::Bound (*)(std::string&);
    // The exact field asks the binder to refuse extra arguments. A nullopt in seen means the call
    // must be refused and the handler must not run.
    struct Case {
        const char* what;
        Make handler;
        std::vector<ExtValue> args;
        bool exact;
        std::optional<std::string> seen;
    };
    // The rows show a strict first argument and lenient later ones. A wrong first argument refuses
    // the call, while a wrong later one becomes '' for text, -1 for numbers or undefined for
    // objects, e.g. "int later" gives "'x', -1, -1".
    const std::vector<Case> cases = {
        // text
        {"text", Recorder<std::string>, {Str("Сова")}, false, "'Сова'"},
        {"text: a number first", Recorder<std::string>, {Int(5)}, false, std::nullopt},
        {"text: an object first", Recorder<std::string>, {Array({"a"})}, false, std::nullopt},
        {"text: nothing first", Recorder<std::string>, {ExtValue{}}, false, std::nullopt},
        {"text later: an object, null, a number", Recorder<int, std::string, std::string, std::string>,
         {Int(1), Array({"a"}), Null(), Int(7)}, false, "1, '', '', ''"},
        // int
        {"int", Recorder<int>, {Int(-3)}, false, "-3"},
        {"int: a whole double", Recorder<int>, {Dbl(2.0)}, false, "2"},
        {"int: a fraction", Recorder<int>, {Dbl(2.5)}, false, std::nullopt},
        {"int: text", Recorder<int>, {Str("1")}, false, std::nullopt},
        {"int: a flag", Recorder<int>, {Flag(true)}, false, std::nullopt},
        {"int: not a number", Recorder<int>, {Dbl(NAN)}, false, std::nullopt},
        {"int: beyond an int", Recorder<int>, {Dbl(3e9)}, false, std::nullopt},
        {"int: the largest int", Recorder<int>, {Dbl(2147483647.0)}, false, "2147483647"},
        {"int later: a fraction, text", Recorder<std::string, int, int>, {Str("x"), Dbl(1.5), Str("7")}, false,
         "'x', -1, -1"},
        // number
        {"number: an int", Recorder<double>, {Int(3)}, false, "3"},
        {"number: a double", Recorder<double>, {Dbl(2.5)}, false, "2.5"},
        {"number: text", Recorder<double>, {Str("2.5")}, false, std::nullopt},
        {"number later: text", Recorder<std::string, double>, {Str("x"), Str("2")}, false, "'x', -1"},
        // flag
        {"bool: true", Recorder<bool>, {Flag(true)}, false, "true"},
        {"bool: an int 0 and 2", Recorder<bool, bool>, {Int(0), Int(2)}, false, "false, true"},
        {"bool: text", Recorder<bool>, {Str("true")}, false, std::nullopt},
        {"int or flag later", Recorder<std::string, IntOrFlag, IntOrFlag, IntOrFlag, IntOrFlag>,
         {Str("x"), Flag(true), Flag(false), Int(7), Str("7")}, false, "'x', flag -1, flag 0, flag 7, flag 0"},
        // object and any
        {"object", Recorder<ExtObject>, {Array({"a"})}, false, "object array"},
        {"object: text", Recorder<ExtObject>, {Str("x")}, false, std::nullopt},
        {"object later: text", Recorder<std::string, ExtObject>, {Str("x"), Str("y")}, false, "'x', undefined"},
        {"any, as passed", Recorder<ExtValue, ExtValue>, {Null(), Dbl(1.5)}, false, "null, double"},
        // -1 for anything but a number, also first
        {"or -1: text first", Recorder<OrMinusOne<int>, int>, {Str("x"), Int(2)}, false, "-1, 2"},
        {"or -1: a fraction where an int is wanted", Recorder<OrMinusOne<int>>, {Dbl(1.5)}, false, "-1"},
        {"or -1: a number", Recorder<OrMinusOne<double>>, {Dbl(2.5)}, false, "2.5"},
        {"or -1: an object", Recorder<OrMinusOne<double>>, {Array({})}, false, "-1"},
        // type codes
        {"type codes", Recorder<ArgTypeCode, ArgTypeCode, ArgTypeCode, ArgTypeCode, ArgTypeCode, ArgTypeCode, ArgTypeCode>,
         {ExtValue{}, Null(), Int(1), Dbl(1.5), Str("s"), Array({}), Flag(false)}, false,
         "code 0, code 1, code 3, code 5, code 8, code 9, code 11"},
        // how many
        {"too few", Recorder<std::string, std::string>, {Str("a")}, false, std::nullopt},
        {"none given, one wanted", Recorder<ExtValue>, {}, false, std::nullopt},
        {"extra arguments are dropped", Recorder<std::string>, {Str("a"), Int(2)}, false, "'a'"},
        {"extra arguments where exactly so many are wanted", Recorder<std::string>, {Str("a"), Int(2)}, true,
         std::nullopt},
        {"exactly so many", Recorder<std::string, int>, {Str("a"), Int(2)}, true, "'a', 2"},
        {"no parameters, anything given", Recorder<>, {Int(1), Str("b")}, false, "()"},
        {"no parameters, exactly none wanted", Recorder<>, {Int(1)}, true, std::nullopt},
    };
    // Each case gets a fresh seen string and ExtCall, so no earlier case's record or result can
    // make this one pass.
    for (const auto& c : cases) {
        std::string seen;
        const B::Bound bound = c.handler(seen);
        ExtCall call;
        const bool accepted = bound(c.args, c.exact, call);
        EXPECT_EQ(accepted, c.seen.has_value()) << c.what;
        // On refusal, seen must still be empty, which proves the conversion failed before the
        // handler was entered.
        if (c.seen)
            EXPECT_EQ(seen, *c.seen) << c.what;
        else
            EXPECT_EQ(seen, "") << c.what << ": the handler ran";
        // The recorders all return void, so no accepted or refused case may leave an answer in the
        // call.
        EXPECT_EQ(call.result.kind, ExtResult::Kind::None) << c.what;
    }
}

// The return type is the answer; a refused call answers nothing.
TEST(PageCallBinder, ReturnTypesAreTheAnswer) {
    ExtCall call;
    // A string return becomes a Text answer holding the handler's result, "a" + "!".
    ASSERT_TRUE(B::Bind([](const std::string& s) { return s + "!"; })({Str("a")}, false, call));
    EXPECT_EQ(call.result.kind, ExtResult::Kind::Text);
    EXPECT_EQ(call.result.text, "a!");

    // The call is reset before each check so that a kind left by the previous bind cannot satisfy
    // the next expectation.
    call = {};
    // 4.0 is a whole double, so it is accepted as the int 4 and the doubled return gives an Int
    // answer of 8.
    ASSERT_TRUE(B::Bind([](int i) { return i * 2; })({Dbl(4.0)}, false, call));
    EXPECT_EQ(call.result.kind, ExtResult::Kind::Int);
    EXPECT_EQ(call.result.integer, 8);

    call = {};
    // A handler returning ExtResult answers with whatever kind that result carries, here Xml.
    ASSERT_TRUE(B::Bind([] { return ExtResult::XmlDocument("<a/>"); })({}, false, call));
    EXPECT_EQ(call.result.kind, ExtResult::Kind::Xml);

    call = {};
    // The text "4" is not converted to an int, so the call is refused and the reset result stays
    // None.
    EXPECT_FALSE(B::Bind([](int i) { return i; })({Str("4")}, false, call));
    EXPECT_EQ(call.result.kind, ExtResult::Kind::None);

    // These checks run at compile time and classify a function pointer type alone, by its return
    // type and by how many parameters it has.
    static_assert(B::AnswerOf<void (*)(int)>() == B::Answer::None);
    static_assert(B::AnswerOf<std::string (*)()>() == B::Answer::Text);
    static_assert(B::AnswerOf<int (*)(double)>() == B::Answer::Int);
    static_assert(B::AnswerOf<ExtResult (*)()>() == B::Answer::Any);
    static_assert(B::ArityOf<void (*)(const std::string&, int, bool)>() == 3);
}

namespace {

// A minimal object with a member function, for binding a method together with its instance.
struct ChatLike {
    std::vector<std::string> ignored;
    void AddToIgnore(const std::string& name) { ignored.push_back(name); }
};

}  // namespace

// Binding on a browser's object: by name, with the method's answer kind; a member function
// binds with its object; unbinding brings back the object's own answer.
TEST(PageCallBinder, BindingOnTheExternalObject) {
    CExternalDispatch ext;
    ChatLike chat;
    ExtCall call;
    // The member pointer binds with &chat, so chat must outlive the binding held by ext.
    ASSERT_TRUE(ext.Bind("AddToIgnore", &ChatLike::AddToIgnore, &chat));
    ext.Invoke("AddToIgnore", {Str("Сова")}, call);
    // An int is refused for the text parameter, so only the first name is recorded.
    ext.Invoke("AddToIgnore", {Int(1)}, call);
    EXPECT_EQ(chat.ignored, (std::vector<std::string>{"Сова"}));

    // An unknown name, and a handler whose answer is not the method's: nothing is bound.
    EXPECT_FALSE(ext.Bind("NoSuchCall", [] {}));
    // Each of these binds fails, including this void handler on a text-answering method and the
    // next one, a text-returning handler on a method that answers nothing.
    EXPECT_FALSE(ext.Bind("ChatParse", [](const std::string&, ArgTypeCode) {}));
    EXPECT_FALSE(ext.Bind("AddToIgnore", [](const std::string& s) { return s; }));
    // No handler was bound here, and the object's own ChatParse answers with the line it was
    // given, in both the result and the call's text.
    ext.Invoke("ChatParse", {Str("line"), Int(0)}, call);
    EXPECT_EQ(call.result.text, "line");
    EXPECT_EQ(call.text, "line");
    // A text method's answer is also the call's text, as a handler of the whole call leaves it.
    ASSERT_TRUE(ext.Bind("QVInfScript", [](const std::string& s) { return s + "?"; }));
    ext.Invoke("QVInfScript", {Str("a")}, call);
    EXPECT_EQ(call.text, "a?");
    EXPECT_EQ(call.result.text, "a?");
    // The failed bind above left the member-function handler in place, so this second name is
    // recorded and the count becomes 2.
    ext.Invoke("AddToIgnore", {Str("Мрак")}, call);
    EXPECT_EQ(chat.ignored.size(), 2u);

    // A handler on a method the object answers itself answers instead, until it is unbound.
    ext.Invoke("OnlineFrameName", {}, call);
    EXPECT_EQ(call.result.text, "activeusers");
    ASSERT_TRUE(ext.Bind("OnlineFrameName", [] { return std::string("online"); }));
    ext.Invoke("OnlineFrameName", {}, call);
    EXPECT_EQ(call.result.text, "online");
    // Unbinding drops the handler, and the object's own answer returns.
    ext.Unbind("OnlineFrameName");
    ext.Invoke("OnlineFrameName", {}, call);
    EXPECT_EQ(call.result.text, "activeusers");

    // Names that share an identifier share the handler.
    ASSERT_TRUE(ext.Bind("inBattle", [] { return 7; }));
    ext.Invoke("InBattle", {}, call);
    EXPECT_EQ(call.result.integer, 7);
}
