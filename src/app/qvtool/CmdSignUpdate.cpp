// qvtool sign-update SECRET_KEY_FILE FILE...
// Writes FILE.sig beside each FILE: the detached Ed25519 signature (64 bytes) that the client's
// updater checks before it starts a downloaded program. SECRET_KEY_FILE holds the signing key
// as 128 hexadecimal digits (libsodium's secret key: seed and public key). Prints the public key.
#include <sodium.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "core/CXMLWraper.h"

namespace qv::tool {
namespace {

int RunSignUpdate(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: qvtool sign-update SECRET_KEY_FILE FILE...\n");
        return 2;
    }
    if (sodium_init() < 0) return 1;
    std::string hex;
    if (!ReadWholeFile(args[0], hex)) {
        std::fprintf(stderr, "qvtool: cannot read %s\n", args[0].c_str());
        return 1;
    }
    while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r' || hex.back() == ' ')) hex.pop_back();
    unsigned char secret[crypto_sign_SECRETKEYBYTES];
    std::size_t length = 0;
    if (sodium_hex2bin(secret, sizeof secret, hex.data(), hex.size(), nullptr, &length, nullptr) != 0 ||
        length != sizeof secret) {
        std::fprintf(stderr, "qvtool: %s does not hold a secret key of 128 hexadecimal digits\n", args[0].c_str());
        return 1;
    }
    unsigned char pub[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_ed25519_sk_to_pk(pub, secret);
    char pubHex[2 * crypto_sign_PUBLICKEYBYTES + 1];
    sodium_bin2hex(pubHex, sizeof pubHex, pub, sizeof pub);
    int rc = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string data;
        if (!ReadWholeFile(args[i], data)) {
            std::fprintf(stderr, "qvtool: cannot read %s\n", args[i].c_str());
            rc = 1;
            continue;
        }
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(data.data()), data.size(), secret);
        const std::string sigPath = args[i] + ".sig";
        std::string error;
        if (!WriteFileAtomically(sigPath, std::string_view(reinterpret_cast<char*>(sig), sizeof sig), &error)) {
            std::fprintf(stderr, "qvtool: cannot write %s: %s\n", sigPath.c_str(), error.c_str());
            rc = 1;
            continue;
        }
        std::printf("%s signed\n", sigPath.c_str());
    }
    sodium_memzero(secret, sizeof secret);
    std::printf("public key %s\n", pubHex);
    return rc;
}

const ToolCommand::Registrar kRegistrar("sign-update",
                                        "sign-update SECRET_KEY_FILE FILE...   write FILE.sig, the update signature",
                                        &RunSignUpdate);

}  // namespace
}  // namespace qv::tool
