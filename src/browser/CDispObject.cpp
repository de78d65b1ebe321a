/*
 * Keeps name/value entries in insertion order and numbers each kFirstId plus its index, so IdOf
 * and ValueOfId convert both ways. IndexOf compares names after Cp1251::Lower, so with duplicate
 * names only the earlier entry is found.
 */
#include "browser/CDispObject.h"

#include "core/Cp1251.h"

namespace qv {

void CDispObject::Add(const std::string& nameValue) {
    // Only the first '=' splits: "a=b=c" gives name "a" and value "b=c"; text without '=' becomes
    // a name with an empty value.
    const size_t eq = nameValue.find('=');
    if (eq == std::string::npos)
        Add(nameValue, std::string());
    else
        Add(nameValue.substr(0, eq), nameValue.substr(eq + 1));
}

void CDispObject::Add(const std::string& name, const std::string& value) {
    entries_.push_back({name, value});
}

void CDispObject::TruncateFrom(size_t from) {
    if (from < entries_.size()) entries_.resize(from);
}

std::optional<size_t> CDispObject::IndexOf(const std::string& name) const {
    const std::string wanted = Cp1251::Lower(name);
    for (size_t i = 0; i < entries_.size(); ++i)
        if (Cp1251::Lower(entries_[i].name) == wanted) return i;
    return std::nullopt;
}

std::optional<int> CDispObject::IdOf(const std::string& name) const {
    auto i = IndexOf(name);
    if (!i) return std::nullopt;
    return kFirstId + static_cast<int>(*i);
}

std::optional<std::string> CDispObject::ValueOfId(int id) const {
    const long i = static_cast<long>(id) - kFirstId;
    if (i < 0 || i >= static_cast<long>(entries_.size())) return std::nullopt;
    return entries_[static_cast<size_t>(i)].value;
}

}  // namespace qv
