#pragma once
// Access keys of menu captions: each caption of one menu gets an "&" before a letter that no
// other caption of that menu uses, so Alt+letter (on the menu bar) or the letter (in an open
// menu) reaches it. A caption that already carries its key keeps it; "&&" is a plain ampersand.
// Captions are UTF-8; letters compare without case (Latin and Cyrillic).

#include <string>
#include <vector>

namespace qv {

class CMnemonics {
public:
    // The captions of one menu in order, each with its access key: the initial of a word when
    // free, else another letter; captions with fewer letters choose first. reserved: letters no
    // caption may take (keys that other shortcuts hold), UTF-8. A caption without a free letter
    // stays as it is.
    static std::vector<std::string> Assign(const std::vector<std::string>& captions,
                                           const std::string& reserved = {});
    // The access key a caption carries (lower case), 0 for none.
    static char32_t KeyOf(const std::string& caption);
    // The letters that share a key with the given Latin letters on the usual Russian layout
    // (B → и), in UTF-8, with the Latin letters themselves.
    static std::string WithRussianTwins(const std::string& latin);
};

}  // namespace qv
