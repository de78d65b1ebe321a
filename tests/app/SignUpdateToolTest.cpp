// Runs the built `qvtool sign-update`: the signature it writes verifies under the key's public
// half (the updater's check), and bad arguments fail.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "core/CXMLWraper.h"
#include "core/CoreTestUtil.h"
#include "transfers/CUpdateVerifier.h"
#include "common/ToolRunner.h"

namespace qv {
namespace {

test::ToolRun RunSign(const std::string& args) { return test::RunTool("sign-update " + args); }

TEST(SignUpdateTool, WritesASignatureTheUpdaterAccepts) {
    ASSERT_GE(sodium_init(), 0);
    unsigned char pub[crypto_sign_PUBLICKEYBYTES], secret[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pub, secret);
    char secretHex[2 * sizeof secret + 1], pubHex[2 * sizeof pub + 1];
    sodium_bin2hex(secretHex, sizeof secretHex, secret, sizeof secret);
    sodium_bin2hex(pubHex, sizeof pubHex, pub, sizeof pub);
    test::TempDir dir;
    test::WriteFile(dir / "key", std::string(secretHex) + "\n");
    test::WriteFile(dir / "program", "#!/bin/sh\necho new\n");

    const test::ToolRun run = RunSign("'" + (dir / "key") + "' '" + (dir / "program") + "'");
    EXPECT_EQ(run.rc, 0);
    EXPECT_NE(run.out.find(std::string("public key ") + pubHex), std::string::npos);
    const std::string sig = test::ReadFile(dir / "program.sig");
    const auto key = CUpdateVerifier::ParseKey(pubHex);
    ASSERT_TRUE(key);
    EXPECT_TRUE(CUpdateVerifier::Verify("#!/bin/sh\necho new\n", sig, *key));

    test::WriteFile(dir / "bad", "not a key");
    EXPECT_EQ(RunSign("'" + (dir / "bad") + "' '" + (dir / "program") + "'").rc, 1);
    EXPECT_EQ(RunSign("'" + (dir / "key") + "'").rc, 2);
    EXPECT_EQ(RunSign("'" + (dir / "key") + "' '" + (dir / "missing") + "'").rc, 1);
}

}  // namespace
}  // namespace qv
