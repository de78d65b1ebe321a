/*
 * Turns the configured update key text into key bytes and checks detached Ed25519 signatures with
 * it; CUpdateManifest::Verify relies on this check.
 */
#include "transfers/CUpdateVerifier.h"

#include <sodium.h>

namespace qv {

std::optional<CUpdateVerifier::PublicKey> CUpdateVerifier::ParseKey(std::string_view hex) {
    // Spaces, tabs and line ends are trimmed at both ends only, so a key pasted with a newline
    // still parses. Blanks inside the key make it fail the length test.
    while (!hex.empty() && (hex.front() == ' ' || hex.front() == '\t' || hex.front() == '\n' || hex.front() == '\r'))
        hex.remove_prefix(1);
    while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t' || hex.back() == '\n' || hex.back() == '\r'))
        hex.remove_suffix(1);
    if (hex.size() != 2 * kKeyBytes) return std::nullopt;
    PublicKey key{};
    std::size_t length = 0;
    if (sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &length, nullptr) != 0 ||
        length != kKeyBytes)
        return std::nullopt;
    return key;
}

bool CUpdateVerifier::Verify(std::string_view data, std::string_view signature, const PublicKey& key) {
    // A signature of the wrong length fails before libsodium is started.
    if (signature.size() != kSignatureBytes) return false;
    if (sodium_init() < 0) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                                       key.data()) == 0;
}

}  // namespace qv
