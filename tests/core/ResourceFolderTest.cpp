// Where the program looks for its read-only resources: an install finds share/quovant beside
// its bin folder, a build finds the source tree it was made from, and nothing else falls back
// to a source tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/AppFolders.h"
#include "core/CoreTestUtil.h"

namespace qv {
namespace {

using test::TempDir;

// A fake source tree with resources/, a build folder made from it, and an install prefix.
class ResourceFolderLayout : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteFile(dir / "src/resources/language/QV_RUS.LNG", "1=x\n");
        test::WriteFile(dir / "build/CMakeCache.txt",
                        "# comment\nCMAKE_BUILD_TYPE:STRING=Debug\nCMAKE_HOME_DIRECTORY:INTERNAL=" +
                            dir.path() + "src\nOTHER:STRING=1\n");
        std::filesystem::create_directories(dir / "build/src/app");
        test::WriteFile(dir / "prefix/share/quovant/language/QV_RUS.LNG", "1=x\n");
        std::filesystem::create_directories(dir / "prefix/bin");
        std::filesystem::create_directories(dir / "bare/bin");
    }
    TempDir dir;
};

TEST_F(ResourceFolderLayout, EachLayoutFindsItsOwnFolder) {
    struct Case {
        const char* what;
        std::string override;
        std::string exe;
        std::string expected;
    };
    const Case cases[] = {
        {"installed program", "", dir / "prefix/bin", dir / "prefix/share/quovant/"},
        {"installed, exe folder with a trailing slash", "", dir / "prefix/bin/",
         dir / "prefix/share/quovant/"},
        {"build program two levels down", "", dir / "build/src/app", dir / "src/resources/"},
        {"build program at the build folder's top", "", dir / "build", dir / "src/resources/"},
        {"override wins over an install", "/opt/res", dir / "prefix/bin", "/opt/res/"},
        {"override wins over a build", "/opt/res/", dir / "build/src/app", "/opt/res/"},
        // An install without its share folder must not reach for any source tree.
        {"install missing its share folder", "", dir / "bare/bin", dir / "bare/share/quovant/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResourceFolderFor(c.override.empty() ? nullptr : c.override.c_str(), c.exe),
                  c.expected)
            << c.what;
    }
    EXPECT_EQ(ResourceFolderFor("", dir / "prefix/bin"), dir / "prefix/share/quovant/")
        << "an empty override counts as none";
}

TEST_F(ResourceFolderLayout, InstallInsideABuildFolderUsesTheInstall) {
    // cmake --install build --prefix build/stage: the staged program must read its own copy.
    test::WriteFile(dir / "build/stage/share/quovant/language/QV_RUS.LNG", "1=x\n");
    std::filesystem::create_directories(dir / "build/stage/bin");
    EXPECT_EQ(ResourceFolderFor(nullptr, dir / "build/stage/bin"),
              dir / "build/stage/share/quovant/");
}

TEST_F(ResourceFolderLayout, BuildFolderAndItsSource) {
    EXPECT_EQ(BuildFolderOf(dir / "build/src/app"), dir / "build/");
    EXPECT_EQ(BuildSourceFolder(dir / "build/src/app"), dir / "src/");
    EXPECT_EQ(BuildFolderOf(dir / "prefix/bin"), "");
    EXPECT_EQ(BuildSourceFolder(dir / "prefix/bin"), "");
    EXPECT_EQ(BuildFolderOf(""), "");
}

TEST_F(ResourceFolderLayout, UnusableBuildCacheIsNoBuild) {
    struct Case {
        const char* what;
        std::string cache;
    };
    const Case cases[] = {
        {"no source entry", "CMAKE_BUILD_TYPE:STRING=Debug\n"},
        {"empty source entry", "CMAKE_HOME_DIRECTORY:INTERNAL=\n"},
        {"source folder gone", "CMAKE_HOME_DIRECTORY:INTERNAL=" + dir.path() + "gone\n"},
    };
    for (const Case& c : cases) {
        test::WriteFile(dir / "build/CMakeCache.txt", c.cache);
        EXPECT_EQ(BuildSourceFolder(dir / "build/src/app"), "") << c.what;
        // Not a usable build: the install rule applies, never a guess at a source tree.
        EXPECT_EQ(ResourceFolderFor(nullptr, dir / "build/src/app"), dir / "build/src/share/quovant/")
            << c.what;
    }
}

TEST(ResourceFolder, TestProgramIsABuildOfThisSourceTree) {
    // The test program itself runs from a build folder, so it finds the repository's resources.
    const std::string found = ResourceFolderFor(nullptr, ExecutableFolder());
    EXPECT_EQ(std::filesystem::path(found).lexically_normal(),
              std::filesystem::path(test::RepoResources()).lexically_normal());
}

}  // namespace
}  // namespace qv
