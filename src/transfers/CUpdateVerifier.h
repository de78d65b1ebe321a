#pragma once
// The check of a downloaded program: a detached Ed25519 signature (libsodium) of the whole
// file, made with the project's update key. The public key is 64 hexadecimal digits (the
// setting update/key, TMyRegistry::updateKey; compiled-in default kDefaultUpdateKey).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

class CUpdateVerifier {
public:
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr std::size_t kSignatureBytes = 64;
    using PublicKey = std::array<unsigned char, kKeyBytes>;

    // The key of 64 hexadecimal digits (either case, surrounding blanks ignored); nullopt when
    // the text is anything else.
    static std::optional<PublicKey> ParseKey(std::string_view hex);
    // True only for a signature of exactly 64 bytes that verifies data under key.
    static bool Verify(std::string_view data, std::string_view signature, const PublicKey& key);
};

}  // namespace qv
