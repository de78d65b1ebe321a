/*
 * Undoes gzip, x-gzip and deflate content codings with zlib and never keeps more output than a
 * caller's cap. Lower normalises the coding token, Inflate runs one zlib stream through a 64 KiB
 * scratch buffer, and Decode picks the window bits for the coding. For deflate, Decode tries the
 * zlib wrapper first and raw data second.
 */
#include "protocol/BodyDecoder.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace qv::wire {
namespace {

// Lowercases, then trims spaces and tabs, so "  GZip " becomes "gzip". An all-blank token gives an
// empty string, which IsIdentity counts as identity.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Trim blanks around the token.
    const auto first = out.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = out.find_last_not_of(" \t");
    return out.substr(first, last - first + 1);
}

// windowBits selects the wrapper: 15+16 for a gzip header, 15 for a zlib header, -15 for raw
// deflate. The result is nullopt when init fails, the data is damaged, the input is cut short, or
// the output would pass maxSize.
std::optional<std::string> Inflate(std::string_view data, int windowBits, size_t maxSize) {
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) return std::nullopt;
    std::string out;
    char chunk[65536];
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const size_t got = sizeof chunk - zs.avail_out;
        // Written as a subtraction so that out.size()+got cannot overflow when maxSize is
        // SIZE_MAX. out.size() stays at or below maxSize, so the subtraction cannot wrap.
        if (got > maxSize - out.size()) {
            rc = Z_BUF_ERROR;  // past the limit: nothing more is unpacked
            break;
        }
        out.append(chunk, got);
        // All input is used and output room is left, yet the stream has not ended. No more input
        // will come, so the loop stops.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // truncated input
    }
    inflateEnd(&zs);
    // rc ends as Z_STREAM_END only when the whole stream was decoded within the limit.
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace

bool BodyDecoder::IsIdentity(std::string_view coding) {
    const std::string c = Lower(coding);
    return c.empty() || c == "identity";
}

bool BodyDecoder::CanDecode(std::string_view coding) {
    const std::string c = Lower(coding);
    return c == "gzip" || c == "x-gzip" || c == "deflate";
}

std::optional<std::string> BodyDecoder::Decode(std::string_view coding, std::string_view data, size_t maxSize) {
    const std::string c = Lower(coding);
    if (c == "gzip" || c == "x-gzip") return Inflate(data, 15 + 16, maxSize);
    if (c == "deflate") {
        // When the zlib header check fails, the same bytes are tried again as raw deflate.
        if (auto zlibWrapped = Inflate(data, 15, maxSize)) return zlibWrapped;
        return Inflate(data, -15, maxSize);
    }
    return std::nullopt;
}

}  // namespace qv::wire
