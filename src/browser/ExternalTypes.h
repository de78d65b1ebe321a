#pragma once
// Values that cross the `external` bridge, free of Qt so the dispatch rules are testable alone.
// Texts are Windows-1251 game text.

#include <string>
#include <utility>
#include <vector>

namespace qv {

class CDispObject;

// One argument of a page-script call, as the shim describes it.
struct ExtValue {
    enum class Type { Undefined, Null, Bool, Int, Double, String, Object };
    Type type = Type::Undefined;
    bool flag = false;
    int integer = 0;
    double number = 0;
    std::string text;  // String: cp1251
    // Object: what the shim could turn into plain data. An event gives its element's tag
    // name, inner HTML, screen position and the text of its "Chat" ancestor; an element
    // gives its XML text; an array gives its items.
    std::string objectKind;  // "event", "element", "array", "object"
    std::vector<std::pair<std::string, std::string>> fields;  // cp1251
    std::vector<std::string> items;                          // cp1251

    static ExtValue Str(std::string s) { ExtValue v; v.type = Type::String; v.text = std::move(s); return v; }
    static ExtValue Int(int i) { ExtValue v; v.type = Type::Int; v.integer = i; return v; }
    static ExtValue Dbl(double d) { ExtValue v; v.type = Type::Double; v.number = d; return v; }
    static ExtValue Bool(bool b) { ExtValue v; v.type = Type::Bool; v.flag = b; return v; }

    bool IsNumber() const { return type == Type::Int || type == Type::Double; }
    // The field of an object argument ("" when missing).
    std::string Field(const std::string& name) const {
        for (const auto& f : fields)
            if (f.first == name) return f.second;
        return {};
    }
};

// The answer of a call.
struct ExtResult {
    enum class Kind { None, Text, Int, Object, Xml };
    Kind kind = Kind::None;
    std::string text;              // Text: cp1251; Xml: the document's XML text (UTF-8)
    int integer = 0;               // Int
    const CDispObject* object = nullptr;  // Object (lives as long as the program)

    static ExtResult Text(std::string s) { ExtResult r; r.kind = Kind::Text; r.text = std::move(s); return r; }
    static ExtResult Integer(int i) { ExtResult r; r.kind = Kind::Int; r.integer = i; return r; }
    static ExtResult Obj(const CDispObject* o) { ExtResult r; r.kind = Kind::Object; r.object = o; return r; }
    // A document the page receives as an XML DOM (plug-in data files).
    static ExtResult XmlDocument(std::string xml) { ExtResult r; r.kind = Kind::Xml; r.text = std::move(xml); return r; }
};

// One call as the dispatch answers it. A typed handler receives its arguments converted
// (CPageCallBinder); a handler of the whole call receives them as the page made them.
struct ExtCall {
    int dispid = 0;
    std::string name;
    std::vector<ExtValue> args;
    // For methods whose result is "the text after the handler" (ChatParse, QVInfScript, ...):
    // the answered text (a handler of the whole call finds argument 1 here and may change it).
    std::string text;
    ExtResult result;
    // Script the browser runs in its top window after the call (QVFillZaver without handler).
    std::string scriptToRun;
};

}  // namespace qv
