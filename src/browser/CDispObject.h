#pragma once
// A name=value property bag handed to page scripts (the online entry, the short info).
// Names are looked up without regard to letter case; an entry may instead hold a nested bag.

#include <optional>
#include <string>
#include <vector>

namespace qv {

class CDispObject {
public:
    // identity: a stable name the bridge uses so that a page keeps seeing one object that is
    // refilled, not a new object per call.
    explicit CDispObject(std::string identity) : identity_(std::move(identity)) {}
    virtual ~CDispObject() = default;

    const std::string& Identity() const { return identity_; }

    void Clear() { entries_.clear(); }
    // Adds "name=value" (cp1251); the text is split at the first '='.
    void Add(const std::string& nameValue);
    void Add(const std::string& name, const std::string& value);
    // Replaces the entries from index `from` on.
    void TruncateFrom(size_t from);

    size_t Count() const { return entries_.size(); }
    const std::string& NameAt(size_t i) const { return entries_[i].name; }
    const std::string& ValueAt(size_t i) const { return entries_[i].value; }
    // Index of a name, letter case ignored; nullopt when unknown.
    std::optional<size_t> IndexOf(const std::string& name) const;
    // The identifier of a name (10340 + index), or nullopt.
    std::optional<int> IdOf(const std::string& name) const;
    // Value of an identifier; nullopt outside the list.
    std::optional<std::string> ValueOfId(int id) const;
    // A bag nested at index i (nullptr for a plain text entry).
    virtual const CDispObject* NestedAt(size_t) const { return nullptr; }

    static constexpr int kFirstId = 10340;

private:
    struct Entry {
        std::string name, value;
    };
    std::string identity_;
    std::vector<Entry> entries_;
};

}  // namespace qv
