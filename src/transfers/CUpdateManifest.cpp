/*
 * Builds and reads the signed update description. Make writes the name, version, size and SHA-256
 * lines and appends a signature line over them. Parse reads the fields but does not check that
 * signature, and Verify checks the signature alone, so a field is only trustworthy after both
 * succeed. Both go through Split, so they take the same bytes as the signed part. Describes
 * compares a file with the parsed size and hash.
 */
#include "transfers/CUpdateManifest.h"

#include <sodium.h>

#include <vector>

namespace qv {

namespace {

constexpr std::string_view kSignatureKey = "signature=";

std::string Hex(const unsigned char* bytes, std::size_t n) {
    // One extra byte holds the terminating NUL that sodium_bin2hex writes, and pop_back drops it,
    // so 32 bytes give 64 digits.
    std::string out(2 * n + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}

// Exactly n bytes from exactly 2n lower- or upper-case hexadecimal digits.
bool FromHex(std::string_view hex, unsigned char* out, std::size_t n) {
    // The size test rejects odd counts and extra text before converting. The length test then
    // requires that all n bytes were filled.
    if (hex.size() != 2 * n) return false;
    std::size_t length = 0;
    return sodium_hex2bin(out, n, hex.data(), hex.size(), nullptr, &length, nullptr) == 0 && length == n;
}

// Splits text into the signed part (every line before the signature line, newlines included)
// and the signature; false when the text does not end with one signature line.
bool Split(std::string_view text, std::string_view& body, std::array<unsigned char, crypto_sign_BYTES>& signature) {
    // Only one trailing newline is dropped. A text ending in a blank line therefore has an empty
    // last line and fails the signature test.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    const std::size_t lineStart = text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n') + 1;
    const std::string_view line = text.substr(lineStart);
    if (line.substr(0, kSignatureKey.size()) != kSignatureKey) return false;
    if (!FromHex(line.substr(kSignatureKey.size()), signature.data(), signature.size())) return false;
    // The body keeps the newline before the signature line, matching Make, which signs text ending
    // in a newline. With no newline at all, the body is empty.
    body = text.substr(0, lineStart);
    return true;
}

std::optional<std::vector<uint32_t>> VersionParts(std::string_view v) {
    // Each part may have at most 9 digits, so 999999999 still fits in uint32_t. An empty part, as
    // in "3..1" or a trailing dot, is refused.
    if (v.empty() || v.size() > 64) return std::nullopt;
    std::vector<uint32_t> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = v.find('.', start);
        const std::string_view part = v.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part.empty() || part.size() > 9) return std::nullopt;
        uint32_t value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<uint32_t>(c - '0');
        }
        parts.push_back(value);
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

}  // namespace

std::string CUpdateManifest::Make(std::string_view name, std::string_view version, std::string_view data,
                                  const unsigned char* secretKey) {
    // Returns an empty string when library start-up fails; Parse later refuses it because it has
    // no signature line.
    if (sodium_init() < 0) return {};
    unsigned char hash[kHashBytes];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    std::string text = "name=" + std::string(name) + "\nversion=" + std::string(version) +
                       "\nsize=" + std::to_string(data.size()) + "\nsha256=" + Hex(hash, sizeof hash) + "\n";
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(), secretKey);
    // The signature covers exactly the text built so far, trailing newline included, which is what
    // Split returns as the body.
    text += std::string(kSignatureKey) + Hex(sig, sizeof sig) + "\n";
    return text;
}

std::optional<CUpdateManifest> CUpdateManifest::Parse(std::string_view text) {
    std::string_view body;
    std::array<unsigned char, crypto_sign_BYTES> signature;
    if (!Split(text, body, signature)) return std::nullopt;
    CUpdateManifest m;
    bool haveName = false, haveVersion = false, haveSize = false, haveHash = false;
    while (!body.empty()) {
        const std::size_t end = body.find('\n');
        const std::string_view line = body.substr(0, end);
        body.remove_prefix(end == std::string_view::npos ? body.size() : end + 1);
        const std::size_t eq = line.find('=');
        // Any line without '=' rejects the whole text. Well-formed lines with other keys reach the
        // continue below and are skipped.
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        bool* seen = nullptr;
        // Each recognised key validates its value and points seen at its flag. '\r' is among the
        // refused name characters, so a CRLF line ending cannot leave a carriage return in the
        // name.
        if (key == "name") {
            // A plain file name: no folder, nothing that could name another place.
            if (value.empty() || value == "." || value == ".." || value.find_first_of("/\\\r") != std::string_view::npos)
                return std::nullopt;
            m.name = std::string(value);
            seen = &haveName;
        } else if (key == "version") {
            if (!IsVersion(value)) return std::nullopt;
            m.version = std::string(value);
            seen = &haveVersion;
        } else if (key == "size") {
            // At most 15 digits keeps the value below 10^15, far inside uint64_t, so the loop
            // cannot overflow.
            if (value.empty() || value.size() > 15) return std::nullopt;
            m.size = 0;
            for (char c : value) {
                if (c < '0' || c > '9') return std::nullopt;
                m.size = m.size * 10 + static_cast<uint64_t>(c - '0');
            }
            if (m.size == 0) return std::nullopt;  // no program is empty
            seen = &haveSize;
        } else if (key == "sha256") {
            if (!FromHex(value, m.sha256.data(), m.sha256.size())) return std::nullopt;
            seen = &haveHash;
        } else {
            // Unknown keys skip the duplicate check, so they may repeat.
            continue;
        }
        if (*seen) return std::nullopt;  // a field given twice: which one would count?
        *seen = true;
    }
    // All four fields must appear, so a description without sha256 never parses.
    if (!haveName || !haveVersion || !haveSize || !haveHash) return std::nullopt;
    return m;
}

bool CUpdateManifest::Verify(std::string_view text, const CUpdateVerifier::PublicKey& key) {
    std::string_view body;
    std::array<unsigned char, crypto_sign_BYTES> signature;
    if (!Split(text, body, signature)) return false;
    return CUpdateVerifier::Verify(body, std::string_view(reinterpret_cast<const char*>(signature.data()), signature.size()),
                                   key);
}

bool CUpdateManifest::Describes(std::string_view data) const {
    // The size test comes first and spares hashing a file that cannot match. sodium_memcmp then
    // compares the hash in constant time.
    if (data.size() != size || sodium_init() < 0) return false;
    unsigned char hash[kHashBytes];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    return sodium_memcmp(hash, sha256.data(), kHashBytes) == 0;
}

std::optional<int> CUpdateManifest::CompareVersions(std::string_view a, std::string_view b) {
    const auto pa = VersionParts(a), pb = VersionParts(b);
    if (!pa || !pb) return std::nullopt;
    for (std::size_t i = 0; i < std::max(pa->size(), pb->size()); ++i) {
        const uint32_t x = i < pa->size() ? (*pa)[i] : 0, y = i < pb->size() ? (*pb)[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace qv
