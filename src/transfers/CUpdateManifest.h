#pragma once
// The signed description of a new program version: its file name, version, size and SHA-256
// hash, as text lines, closed by the Ed25519 signature of the lines above it:
//
//   name=zerizavidu.exe
//   version=3.2.0.7
//   size=123456
//   sha256=<64 hexadecimal digits>
//   signature=<128 hexadecimal digits>
//
// A signature over the file alone would let anyone who can answer the download serve an older
// signed file (with its known faults) as the new version; the version under the signature
// lets the client refuse that. Lines of other names are signed too and otherwise ignored.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "transfers/CUpdateVerifier.h"

namespace qv {

class CUpdateManifest {
public:
    static constexpr std::size_t kHashBytes = 32;

    std::string name;
    std::string version;
    uint64_t size = 0;
    std::array<unsigned char, kHashBytes> sha256{};

    // The description of data, signed with a secret key (libsodium's 64 bytes: seed and public
    // key); for the signing tool and tests.
    static std::string Make(std::string_view name, std::string_view version, std::string_view data,
                            const unsigned char* secretKey);

    // Text of the form above with every field present and well formed; nothing otherwise.
    // Says nothing about the signature.
    static std::optional<CUpdateManifest> Parse(std::string_view text);
    // True when text carries a valid signature under key of the lines above its signature line.
    static bool Verify(std::string_view text, const CUpdateVerifier::PublicKey& key);
    // True when data has this size and hash.
    bool Describes(std::string_view data) const;

    // Dotted decimal versions ("3.0.0.1"), missing parts taken as 0: negative, 0 or positive
    // as a is older than, the same as or newer than b. Nothing when either is not such a text.
    static std::optional<int> CompareVersions(std::string_view a, std::string_view b);
    static bool IsVersion(std::string_view text) { return CompareVersions(text, text).has_value(); }
};

}  // namespace qv
