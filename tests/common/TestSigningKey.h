#pragma once
// A fresh signing key pair for tests of the update signature check: the public half goes into
// the settings, the secret half signs the test downloads.

#include <sodium.h>

#include "transfers/CUpdateManifest.h"

#include <cstdlib>
#include <string>

namespace qvtest {

struct TestSigningKey {
    unsigned char pub[crypto_sign_PUBLICKEYBYTES];
    unsigned char secret[crypto_sign_SECRETKEYBYTES];
    TestSigningKey() {
        if (sodium_init() < 0) std::abort();
        crypto_sign_keypair(pub, secret);
    }
    std::string PublicHex() const {
        char hex[2 * sizeof pub + 1];
        sodium_bin2hex(hex, sizeof hex, pub, sizeof pub);
        return hex;
    }
    // The detached signature of data, as raw bytes.
    std::string Sign(const std::string& data) const {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(data.data()), data.size(), secret);
        return std::string(reinterpret_cast<char*>(sig), sizeof sig);
    }
    // The signed description of data offered as name at version.
    std::string Manifest(const std::string& name, const std::string& version, const std::string& data) const {
        return qv::CUpdateManifest::Make(name, version, data, secret);
    }
};

}  // namespace qvtest
