#pragma once
// The character information page (kind 16): a private-message lock beside marked names, three
// helper buttons, folding gift and questionnaire blocks, smileys in the questionnaire, a link to
// the character's finished battles in its home city and the client's own information block.

#include <string>

#include "pages/PageSnapshot.h"

namespace qv {

void RewriteCharacterInfo(std::string& text, const PageSnapshot& snapshot);

// The header of a block that the page's HSD function opens and closes (Windows-1251).
std::string CollapsibleBlockHeader(const std::string& id, const std::string& caption, bool hidden);

// The host of a city as the character information page names it ("sun" -> the host of
// "suncity", "Abandoned" -> the dungeon host, "New" -> the new capital).
std::string CityHostOfWord(const std::string& word, const PageSnapshot& snapshot);

}  // namespace qv
