#pragma once
// Undoes the content coding of a held page (gzip, x-gzip, deflate) so that the page handler
// sees the text itself.

#include <cstddef>
#include <limits>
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
    // The decoded bytes, or nothing when the coding is unknown, the data is damaged or it
    // unpacks to more than maxSize bytes (unpacking stops there: a small body may stand for
    // gigabytes). "deflate" accepts both the zlib wrapper and raw deflate data (servers send
    // either).
    static std::optional<std::string> Decode(std::string_view coding, std::string_view data,
                                             size_t maxSize = std::numeric_limits<size_t>::max());
};

}  // namespace qv::wire
