/*
 * Implements the per-argument conversions the binder templates call. Each overload fills its
 * output; a mismatch refuses the call only when first is set, and a later argument gets a default
 * value instead.
 */
#include "browser/CPageCallBinder.h"

#include <cmath>

namespace qv {

using Type = ExtValue::Type;

bool CPageCallBinder::AsInt(const ExtValue& v, int& out) {
    if (v.type == Type::Int) {
        out = v.integer;
        return true;
    }
    // A double counts only when it is finite, whole and within ±2147483647: 3.0 gives 3, while
    // 3.5, NaN and 3e10 are refused.
    if (v.type == Type::Double && std::isfinite(v.number) && v.number == std::floor(v.number) &&
        std::fabs(v.number) <= 2147483647.0) {
        out = static_cast<int>(v.number);
        return true;
    }
    return false;
}

int CPageCallBinder::TypeCode(const ExtValue& v) {
    switch (v.type) {
        case Type::Undefined: return 0;
        case Type::Null: return 1;
        case Type::Int: return 3;
        case Type::Double: return 5;
        case Type::String: return 8;
        case Type::Object: return 9;
        case Type::Bool: return 11;
    }
    // This is reached only for a type outside the listed cases, which then reads like Undefined.
    return 0;
}

bool CPageCallBinder::Convert(const ExtValue& v, bool first, std::string& out) {
    if (v.type == Type::String) {
        out = v.text;
        return true;
    }
    if (first) return false;
    // A later argument that is not a string gives its text field, except undefined, null and
    // objects, which give an empty string.
    const bool empty = v.type == Type::Undefined || v.type == Type::Null || v.type == Type::Object;
    out = empty ? std::string() : v.text;
    return true;
}

bool CPageCallBinder::Convert(const ExtValue& v, bool first, int& out) {
    if (AsInt(v, out)) return true;
    out = -1;
    return !first;
}

bool CPageCallBinder::Convert(const ExtValue& v, bool first, double& out) {
    if (v.IsNumber()) {
        out = v.type == Type::Double ? v.number : v.integer;
        return true;
    }
    out = -1;
    return !first;
}

bool CPageCallBinder::Convert(const ExtValue& v, bool first, IntOrFlag& out) {
    if (v.type == Type::Bool) {
        out.value = v.flag ? -1 : 0;
        return true;
    }
    if (AsInt(v, out.value)) return true;
    out.value = 0;
    return !first;
}

bool CPageCallBinder::Convert(const ExtValue& v, bool first, bool& out) {
    // This reuses the IntOrFlag rule, so an int 2 or a flag true both give true, and a refused
    // later argument gives false.
    IntOrFlag n;
    const bool ok = Convert(v, first, n);
    out = n.value != 0;
    return ok;
}

bool CPageCallBinder::Convert(const ExtValue& v, bool first, ExtObject& out) {
    if (v.type == Type::Object) {
        static_cast<ExtValue&>(out) = v;
        return true;
    }
    out = ExtObject{};
    return !first;
}

bool CPageCallBinder::Convert(const ExtValue& v, bool, ExtValue& out) {
    out = v;
    return true;
}

bool CPageCallBinder::Convert(const ExtValue& v, bool, OrMinusOne<int>& out) {
    if (!AsInt(v, out.value)) out.value = -1;
    return true;
}

bool CPageCallBinder::Convert(const ExtValue& v, bool first, OrMinusOne<double>& out) {
    // The first flag is passed on, but a refusal is ignored and -1 is kept, so even a first
    // argument is never refused.
    if (!Convert(v, first, out.value)) out.value = -1;
    return true;
}

bool CPageCallBinder::Convert(const ExtValue& v, bool, ArgTypeCode& out) {
    out.code = TypeCode(v);
    return true;
}

}  // namespace qv
