#pragma once
// Undoes the content coding of a held page (gzip, x-gzip, deflate) so that the page handler
// sees the text itself.

#include <optional>
#include <string>
#include <string_view>

namespace qv::wire {

class BodyDecoder {
public:
    // True for an empty coding and for "identity".
    static bool IsIdentity(std::string_view coding);
    // True when Decode understands the coding.
    static bool CanDecode(std::string_view coding);
    // The decoded bytes, or nothing when the coding is unknown or the data is damaged.
    // "deflate" accepts both the zlib wrapper and raw deflate data (servers send either).
    static std::optional<std::string> Decode(std::string_view coding, std::string_view data);
};

}  // namespace qv::wire
