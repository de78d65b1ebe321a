/*
 * Keeps the quick phrases as UTF-8 strings read from and written to the section's item children,
 * with index access that is checked against the vector's size.
 */
#include "chat/CQuickPhrases.h"

#include "core/Cp1251.h"

namespace qv {

void CQuickPhrases::Load(pugi::xml_node section) {
    phrases_.clear();
    for (pugi::xml_node item : section.children("item")) phrases_.emplace_back(item.text().get());
    // Fewer than kCount stored items throw away all of them rather than padding the gap: seven
    // stored phrases give the ten defaults.
    if (phrases_.size() < static_cast<size_t>(kCount)) {
        phrases_.clear();
        for (int i = 1; i <= kCount; ++i) phrases_.push_back("Quovant #" + std::to_string(i));
    }
}

void CQuickPhrases::Save(pugi::xml_node section) const {
    while (pugi::xml_node c = section.first_child()) section.remove_child(c);
    for (const std::string& p : phrases_) section.append_child("item").text().set(p.c_str());
}

std::string CQuickPhrases::Phrase(int n) const {
    if (n < 0 || n >= static_cast<int>(phrases_.size())) return {};
    return phrases_[static_cast<size_t>(n)];
}

std::string CQuickPhrases::Phrase1251(int n) const { return Cp1251::FromUtf8(Phrase(n)); }

void CQuickPhrases::SetPhrase(int n, const std::string& text) {
    if (n < 0) return;
    // Setting past the end grows the vector with empty phrases. SetPhrase(12, x) on ten phrases
    // gives thirteen, with phrases 10 and 11 empty.
    if (n >= static_cast<int>(phrases_.size())) phrases_.resize(static_cast<size_t>(n) + 1);
    phrases_[static_cast<size_t>(n)] = text;
}

}  // namespace qv
