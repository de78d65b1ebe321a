// qvtool sign-update --version VERSION SECRET_KEY_FILE FILE...
// Writes FILE.sig beside each FILE: the signed description of the file that the client's
// updater checks before it fetches and starts a downloaded program (the file's name, the
// version it is offered as, its size and SHA-256 hash, and the Ed25519 signature of those
// lines). SECRET_KEY_FILE holds the signing key as 128 hexadecimal digits (libsodium's secret
// key: seed and public key). Prints the public key.
#include <sodium.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "core/CXMLWraper.h"
#include "transfers/CUpdateManifest.h"

namespace qv::tool {
namespace {

constexpr const char* kUsage = "usage: qvtool sign-update --version VERSION SECRET_KEY_FILE FILE...\n";

int RunSignUpdate(const std::vector<std::string>& args) {
    if (args.size() < 4 || args[0] != "--version") {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    const std::string& version = args[1];
    if (!CUpdateManifest::IsVersion(version)) {
        std::fprintf(stderr, "qvtool: %s is not a version of dotted numbers (such as 3.0.0.2)\n", version.c_str());
        return 2;
    }
    if (sodium_init() < 0) return 1;
    const std::string& keyFile = args[2];
    std::string hex;
    if (!ReadWholeFile(keyFile, hex)) {
        std::fprintf(stderr, "qvtool: cannot read %s\n", keyFile.c_str());
        return 1;
    }
    while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r' || hex.back() == ' ')) hex.pop_back();
    unsigned char secret[crypto_sign_SECRETKEYBYTES];
    std::size_t length = 0;
    const bool isKey = sodium_hex2bin(secret, sizeof secret, hex.data(), hex.size(), nullptr, &length, nullptr) == 0 &&
                       length == sizeof secret;
    sodium_memzero(hex.data(), hex.size());
    if (!isKey) {
        std::fprintf(stderr, "qvtool: %s does not hold a secret key of 128 hexadecimal digits\n", keyFile.c_str());
        return 1;
    }
    unsigned char pub[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_ed25519_sk_to_pk(pub, secret);
    char pubHex[2 * crypto_sign_PUBLICKEYBYTES + 1];
    sodium_bin2hex(pubHex, sizeof pubHex, pub, sizeof pub);
    int rc = 0;
    for (std::size_t i = 3; i < args.size(); ++i) {
        const std::string& path = args[i];
        std::string data;
        if (!ReadWholeFile(path, data)) {
            std::fprintf(stderr, "qvtool: cannot read %s\n", path.c_str());
            rc = 1;
            continue;
        }
        if (data.empty()) {
            std::fprintf(stderr, "qvtool: %s is empty; no program is\n", path.c_str());
            rc = 1;
            continue;
        }
        // The name the client finds at the end of the file's address.
        const std::string name = path.substr(path.rfind('/') + 1);
        const std::string manifest = CUpdateManifest::Make(name, version, data, secret);
        const std::string sigPath = path + ".sig";
        std::string error;
        if (manifest.empty() || !WriteFileAtomically(sigPath, manifest, &error)) {
            std::fprintf(stderr, "qvtool: cannot write %s: %s\n", sigPath.c_str(), error.c_str());
            rc = 1;
            continue;
        }
        std::printf("%s signed: %s version %s, %zu bytes\n", sigPath.c_str(), name.c_str(), version.c_str(), data.size());
    }
    sodium_memzero(secret, sizeof secret);
    std::printf("public key %s\n", pubHex);
    return rc;
}

const ToolCommand::Registrar kRegistrar(
    "sign-update", "sign-update --version VERSION SECRET_KEY_FILE FILE...   write FILE.sig, the signed update description",
    &RunSignUpdate);

}  // namespace
}  // namespace qv::tool
