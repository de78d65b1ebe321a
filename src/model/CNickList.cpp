/*
 * Keeps one of two nick lists from the qusers element in memory: Load picks the items of its kind,
 * the edit methods change the vector, and Save rewrites only that kind's items. The static helpers
 * load a throwaway list or scan the items directly when the caller needs a single answer.
 */
#include "model/CNickList.h"

#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/TQV.h"
#include "core/text/TextEscape.h"
#include "core/text/TextReplace.h"
#include "core/text/TextSearch.h"
#include "pages/PageSnapshot.h"

#include <algorithm>

namespace qv {

void CNickList::Load(pugi::xml_node qusers) {
    nicks_.clear();
    const bool black = kind_ == Kind::BlackList;
    for (pugi::xml_node item = qusers.child("item"); item; item = item.next_sibling("item")) {
        // The kind depends only on whether the black attribute exists, whatever its value.
        if (IsBlackItem(item) != black) continue;
        const std::string text = item.text().get();
        if (!text.empty()) nicks_.push_back(text);
    }
}

void CNickList::Save(pugi::xml_node qusers) const {
    if (!qusers) return;
    const bool black = kind_ == Kind::BlackList;
    for (pugi::xml_node c = qusers.first_child(); c;) {
        // The next sibling is taken before the removal so that the walk goes on past a removed
        // node.
        pugi::xml_node next = c.next_sibling();
        if (c.type() == pugi::node_element && IsBlackItem(c) == black) qusers.remove_child(c);
        c = next;
    }
    // The new items are appended after all remaining children, in list order.
    for (const std::string& nick : nicks_) {
        pugi::xml_node item = qusers.append_child("item");
        if (black) item.append_attribute("black").set_value("1");
        item.text().set(nick.c_str());
    }
}

int CNickList::MoveUp(int index) {
    // Index 0 and out-of-range indexes come back unchanged; with three nicks, MoveUp(2) swaps the
    // last two and returns 1.
    if (index <= 0 || index >= static_cast<int>(nicks_.size())) return index;
    std::swap(nicks_[static_cast<std::size_t>(index)], nicks_[static_cast<std::size_t>(index - 1)]);
    return index - 1;
}

int CNickList::MoveDown(int index) {
    if (index < 0 || index + 1 >= static_cast<int>(nicks_.size())) return index;
    std::swap(nicks_[static_cast<std::size_t>(index)], nicks_[static_cast<std::size_t>(index + 1)]);
    return index + 1;
}

bool CNickList::Add(const std::string& text) {
    if (kind_ == Kind::BlackList) {
        // The black list keeps the text untrimmed and allows duplicates.
        if (text.empty()) return false;
        nicks_.push_back(text);
        return true;
    }
    const std::string nick = TextSearch::Trim(text);
    // Contains compares exactly, so nicks that differ only in case are both accepted.
    if (nick.empty() || Contains(nick)) return false;
    nicks_.push_back(nick);
    return true;
}

bool CNickList::Delete(int index) {
    if (index < 0 || index >= static_cast<int>(nicks_.size())) return false;
    nicks_.erase(nicks_.begin() + index);
    return true;
}

bool CNickList::Replace(int index, const std::string& text) {
    if (index < 0 || index >= static_cast<int>(nicks_.size())) return false;
    nicks_[static_cast<std::size_t>(index)] = text;
    return true;
}

bool CNickList::Contains(const std::string& nick) const {
    return std::find(nicks_.begin(), nicks_.end(), nick) != nicks_.end();
}

std::string CNickList::PrivateNick(const std::string& nick) {
    std::string s = TextReplace::ReplaceAll(nick, "%20", " ");
    s = TextReplace::ReplaceAll(s, "%2B", "+");
    s = TextReplace::ReplaceAll(s, "%23", "#");
    s = TextReplace::ReplaceAll(s, "%3F", "?");
    // %25 is decoded last so that an encoded percent stays a percent: "a%2520" becomes "a%20", not
    // "a ".
    return TextReplace::ReplaceAll(s, "%25", "%");
}

std::string CNickList::InfoAddress(const std::string& nick) {
    const std::string host = RandomCityHost(*CurrentPageSnapshot());
    // The nick is converted to Windows-1251 before the whole address is escaped.
    return TextEscape::EscapeUrl("http://" + host + "/inf.pl?login=" + Cp1251::FromUtf8(nick));
}

bool CNickList::AddSavedFighter(pugi::xml_node qusers, const std::string& nick) {
    if (!qusers) return false;
    CNickList fighters(Kind::Fighters);
    fighters.Load(qusers);
    // Nothing is saved when Add refuses, so a duplicate or blank nick leaves the document as it
    // was.
    if (!fighters.Add(nick)) return false;
    fighters.Save(qusers);
    return true;
}

std::vector<std::string> CNickList::BlackListed(pugi::xml_node qusers) {
    CNickList list(Kind::BlackList);
    list.Load(qusers);
    return list.nicks_;
}

bool CNickList::IsBlackListed(pugi::xml_node qusers, const std::string& senderCp1251) {
    if (senderCp1251.empty()) return false;
    // The sender is converted to UTF-8 so that it can be compared exactly with the item texts.
    const std::string nick = Cp1251::ToUtf8(senderCp1251);
    for (pugi::xml_node item = qusers.child("item"); item; item = item.next_sibling("item"))
        if (IsBlackItem(item) && nick == item.text().get()) return true;
    return false;
}

}  // namespace qv
