#pragma once
// Binds a page call to a typed C++ handler: the handler's parameter types say how each
// argument the page passed is converted, and its return type what the page receives.
//
//   parameter type     the page passes                  in first place otherwise   later otherwise
//   std::string        a string                         refused                    "" (or the value's text)
//   int                an int, or a whole double        refused                    -1
//   double             a number                         refused                    -1
//   bool, IntOrFlag    a flag (true -1), or an int      refused                    false / 0
//   ExtObject          an object                        refused                    an empty value
//   ExtValue           anything, as passed              -                          -
//   OrMinusOne<T>      an int or a number as T          -1                         -1
//   ArgTypeCode        anything: its variant type code  -                          -
//
// A call with fewer arguments than the handler takes is refused, and so is one with more when
// the method wants exactly that many; other extra arguments are dropped. A refused call is
// answered with no value and never reaches the handler.
//
//   return type   the answer
//   void          no value
//   std::string   text
//   int           an int
//   ExtResult     as it is (an object, an XML document, or no value)

#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "browser/ExternalTypes.h"

namespace qv {

// An argument that may be an int or a flag; a flag true is -1, as the page's script engine
// hands a true over to a number.
struct IntOrFlag {
    int value = 0;
};

// An object argument (an event, an element, an array...).
struct ExtObject : ExtValue {};

// A number that is -1 when the page passed anything else, also as the first argument.
template <class T>
struct OrMinusOne {
    T value{};
};

// The variant type code of whatever the page passed (8 a string, 3 an int...).
struct ArgTypeCode {
    int code = 0;
};

class CPageCallBinder {
public:
    // A bound handler: converts the arguments, calls and answers into call.result; false when
    // the arguments are refused.
    using Bound = std::function<bool(const std::vector<ExtValue>& args, bool exact, ExtCall& call)>;
    // What a handler's return type answers.
    enum class Answer { None, Text, Int, Any };

    template <class F>
    static Bound Bind(F handler);
    // The arguments only: converted by the parameter types and stored back as plain values in
    // call.args (Int, Double, String, Object or as passed), for code that reads them by position.
    template <class... A>
    static Bound Normalize();
    template <class F>
    static constexpr Answer AnswerOf();
    template <class F>
    static constexpr std::size_t ArityOf();

    // One argument; false when it is refused. first: the call's first argument.
    static bool Convert(const ExtValue& v, bool first, std::string& out);
    static bool Convert(const ExtValue& v, bool first, int& out);
    static bool Convert(const ExtValue& v, bool first, double& out);
    static bool Convert(const ExtValue& v, bool first, bool& out);
    static bool Convert(const ExtValue& v, bool first, IntOrFlag& out);
    static bool Convert(const ExtValue& v, bool first, ExtObject& out);
    static bool Convert(const ExtValue& v, bool first, ExtValue& out);
    static bool Convert(const ExtValue& v, bool first, OrMinusOne<int>& out);
    static bool Convert(const ExtValue& v, bool first, OrMinusOne<double>& out);
    static bool Convert(const ExtValue& v, bool first, ArgTypeCode& out);

    // The integral value of a number, or nothing.
    static bool AsInt(const ExtValue& v, int& out);
    static int TypeCode(const ExtValue& v);

    // A converted argument as a plain value again.
    static ExtValue Plain(const std::string& v) { return ExtValue::Str(v); }
    static ExtValue Plain(int v) { return ExtValue::Int(v); }
    static ExtValue Plain(double v) { return ExtValue::Dbl(v); }
    static ExtValue Plain(bool v) { return ExtValue::Int(v ? -1 : 0); }
    static ExtValue Plain(IntOrFlag v) { return ExtValue::Int(v.value); }
    static ExtValue Plain(const ExtValue& v) { return v; }
    static ExtValue Plain(OrMinusOne<int> v) { return ExtValue::Int(v.value); }
    static ExtValue Plain(OrMinusOne<double> v) { return ExtValue::Dbl(v.value); }
    static ExtValue Plain(ArgTypeCode v) { return ExtValue::Int(v.code); }

private:
    // The parameter and return types of a callable.
    template <class T>
    struct Signature : Signature<decltype(&T::operator())> {};
    template <class R, class... A>
    struct Signature<R (*)(A...)> {
        using Result = R;
        using Args = std::tuple<std::decay_t<A>...>;
    };
    template <class C, class R, class... A>
    struct Signature<R (C::*)(A...)> : Signature<R (*)(A...)> {};
    template <class C, class R, class... A>
    struct Signature<R (C::*)(A...) const> : Signature<R (*)(A...)> {};

    template <class Tuple, std::size_t... I>
    static bool ConvertAll(const std::vector<ExtValue>& raw, Tuple& out, std::index_sequence<I...>) {
        // Left to right, stopping at the first refusal.
        return (Convert(raw[I], I == 0, std::get<I>(out)) && ...);
    }
    template <class Tuple>
    static bool ConvertArgs(const std::vector<ExtValue>& raw, bool exact, Tuple& out) {
        constexpr std::size_t n = std::tuple_size_v<Tuple>;
        if (raw.size() < n || (exact && raw.size() != n)) return false;
        return ConvertAll(raw, out, std::make_index_sequence<n>{});
    }

    static ExtResult Result(std::string text) { return ExtResult::Text(std::move(text)); }
    static ExtResult Result(int value) { return ExtResult::Integer(value); }
    static ExtResult Result(ExtResult result) { return result; }
};

template <class F>
constexpr CPageCallBinder::Answer CPageCallBinder::AnswerOf() {
    using R = typename Signature<F>::Result;
    if constexpr (std::is_void_v<R>)
        return Answer::None;
    else if constexpr (std::is_same_v<std::decay_t<R>, ExtResult>)
        return Answer::Any;
    else if constexpr (std::is_same_v<std::decay_t<R>, int>)
        return Answer::Int;
    else {
        static_assert(std::is_convertible_v<R, std::string>, "a page call answers text, an int or an ExtResult");
        return Answer::Text;
    }
}

template <class F>
constexpr std::size_t CPageCallBinder::ArityOf() {
    return std::tuple_size_v<typename Signature<F>::Args>;
}

template <class F>
CPageCallBinder::Bound CPageCallBinder::Bind(F handler) {
    using S = Signature<F>;
    return [handler = std::move(handler)](const std::vector<ExtValue>& raw, bool exact, ExtCall& call) mutable {
        typename S::Args args;
        if (!ConvertArgs(raw, exact, args)) return false;
        if constexpr (std::is_void_v<typename S::Result>)
            std::apply(handler, args);
        else
            call.result = Result(std::apply(handler, args));
        return true;
    };
}

template <class... A>
CPageCallBinder::Bound CPageCallBinder::Normalize() {
    return [](const std::vector<ExtValue>& raw, bool exact, ExtCall& call) {
        std::tuple<A...> args;
        if (!ConvertArgs(raw, exact, args)) return false;
        call.args = std::apply([](const auto&... a) { return std::vector<ExtValue>{Plain(a)...}; }, args);
        return true;
    };
}

}  // namespace qv
