#pragma once
// The ten quick phrases of the chat: the `item` children of the chatqwords section (one phrase
// each), with "Quovant #1" ... "Quovant #10" when fewer than ten are stored. Texts are UTF-8 as
// the document holds them; Phrase1251 gives the chat line's form.

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CQuickPhrases {
public:
    static constexpr int kCount = 10;

    // The section's items; fewer than ten give the ten defaults.
    void Load(pugi::xml_node section);
    // The section's children replaced by one `item` per phrase.
    void Save(pugi::xml_node section) const;

    const std::vector<std::string>& Phrases() const { return phrases_; }
    // Phrase n (UTF-8); "" when there is none.
    std::string Phrase(int n) const;
    // Phrase n as Windows-1251 game text.
    std::string Phrase1251(int n) const;
    void SetPhrase(int n, const std::string& text);

private:
    std::vector<std::string> phrases_;
};

}  // namespace qv
