// Runs the built `qvtool sign-update`: the description it writes (name, version, size, hash)
// verifies under the key's public half and passes the updater's check, and bad arguments fail.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "core/CXMLWraper.h"
#include "core/CoreTestUtil.h"
#include "transfers/CUpdateInstaller.h"
#include "transfers/CUpdateManifest.h"
#include "transfers/CUpdateVerifier.h"
#include "common/ToolRunner.h"

namespace qv {
namespace {

// The arguments pass through a shell, so callers quote the paths themselves.
test::ToolRun RunSign(const std::string& args) { return test::RunTool("sign-update " + args); }

TEST(SignUpdateTool, WritesADescriptionTheUpdaterAccepts) {
    // sodium_init returns 0 or 1 when the library is ready and -1 when it fails.
    ASSERT_GE(sodium_init(), 0);
    unsigned char pub[crypto_sign_PUBLICKEYBYTES], secret[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pub, secret);
    // Hex doubles the byte count, plus one byte for the terminating NUL that sodium_bin2hex
    // writes.
    char secretHex[2 * sizeof secret + 1], pubHex[2 * sizeof pub + 1];
    sodium_bin2hex(secretHex, sizeof secretHex, secret, sizeof secret);
    sodium_bin2hex(pubHex, sizeof pubHex, pub, sizeof pub);
    test::TempDir dir;
    const std::string program = "#!/bin/sh\necho new\n";
    test::WriteFile(dir / "key", std::string(secretHex) + "\n");
    test::WriteFile(dir / "program.exe", program);
    const std::string key = "'" + (dir / "key") + "'";
    const std::string file = "'" + (dir / "program.exe") + "'";

    // The tool writes the description beside the file as "program.exe.sig" and prints the public
    // key that belongs to the secret key.
    const test::ToolRun run = RunSign("--version 3.4.0.1 " + key + " " + file);
    EXPECT_EQ(run.rc, 0);
    EXPECT_NE(run.out.find(std::string("public key ") + pubHex), std::string::npos);
    const std::string manifest = test::ReadFile(dir / "program.exe.sig");
    const auto parsed = CUpdateManifest::Parse(manifest);
    ASSERT_TRUE(parsed) << manifest;
    EXPECT_EQ(parsed->name, "program.exe");
    EXPECT_EQ(parsed->version, "3.4.0.1");
    EXPECT_TRUE(parsed->Describes(program));
    const auto publicKey = CUpdateVerifier::ParseKey(pubHex);
    ASSERT_TRUE(publicKey);
    // The signature checks out under the public half of the key, parsed the way the updater parses
    // it.
    EXPECT_TRUE(CUpdateManifest::Verify(manifest, *publicKey));
    // The updater takes it as an offer of that version, and as nothing older.
    CUpdateInstaller installer(dir / "client", pubHex);
    installer.SetRunningVersion("3.4.0.0");
    EXPECT_EQ(installer.CheckManifest("program.exe", manifest), std::nullopt);
    installer.SetRunningVersion("3.5");
    EXPECT_EQ(installer.CheckManifest("program.exe", manifest), UpdateResult::OlderVersion);

    test::WriteFile(dir / "bad", "not a key");
    test::WriteFile(dir / "empty.exe", "");
    const struct {
        std::string args;
        int rc;
    } failures[] = {
        {"--version 3.4 '" + (dir / "bad") + "' " + file, 1},
        {"--version 3.4 " + key + " '" + (dir / "missing") + "'", 1},
        {"--version 3.4 " + key + " '" + (dir / "empty.exe") + "'", 1},
        {"--version 3.4 " + key, 2},
        {key + " " + file, 2},                         // no version
        {"--version 3.4-beta " + key + " " + file, 2}, // not dotted numbers
    };
    // Exit code 1 for a bad key, a missing file or an empty file; exit code 2 for a wrong command
    // line: no file, no version, or a version that is not dotted numbers.
    for (const auto& f : failures) EXPECT_EQ(RunSign(f.args).rc, f.rc) << f.args;
    // The empty file is refused without any description being written for it.
    EXPECT_FALSE(test::FileExists(dir / "empty.exe.sig"));
}

}  // namespace
}  // namespace qv
