// `qvtool chat` on a program folder written here: the printed lines, scripts and notices.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ChatTestSupport.h"
#include "common/ToolRunner.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

TEST(QvtoolChatTest, PrintsLinesScriptsAndNotices) {
    // Skipping when the binary is absent keeps a partial build from counting as a failure.
    if (!fs::exists(test::ToolPath())) GTEST_SKIP() << "qvtool is not built";
    const fs::path home = fs::path(QV_BINARY_DIR) / "qvtool-chat-test";
    // Clearing the folder first means no files from an earlier run, such as a chatlog folder,
    // remain to affect the final check.
    fs::remove_all(home);
    fs::create_directories(home / "inf");
    {
        // Binary mode keeps the stream from translating line endings, so the bytes reach the tool
        // as written.
        std::ofstream users(home / "inf/users.xml", std::ios::binary);
        users << test::Cp(
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<base>"
            "<settings><Chat newOnPrivate=\"1\" popup=\"1\"/></settings>"
            "<qusers><item black=\"1\">Злодей</item></qusers>"
            "<flashlist><item Enabled=\"1\" Name=\"В\" Type=\"1\" Result=\"[\\0]\">врач</item>"
            "</flashlist></base>");
    }
    const fs::path input = home / "in.txt";
    {
        std::ofstream in(input, std::ios::binary);
        in << test::Cp("[<SPAN>Боб</SPAN>] private [Я] нужен врач\r\n[<SPAN>Злодей</SPAN>] x\n");
    }
    // Standard input is redirected through the shell, and the character name is passed as raw
    // bytes on the command line.
    const test::ToolRun run = test::RunTool("chat --home " + home.string() + " --character " + "\xD0\xAF" + " < " + input.string());
    EXPECT_EQ(run.rc, 0);
    const std::string& output = run.out;
    // The flash-list word is expected in brackets, and the private message adds a tab script and a
    // notice. The second input line, from the sender marked black in users.xml, is expected as an
    // empty line.
    EXPECT_EQ(test::Utf(output),
              "line: [<SPAN>Боб</SPAN>] private [Я] нужен [врач]\n"
              "script: top.QV.ChatTabs.Add(\"Боб\")\n"
              "notice: Получено сообщение от:\\nБоб\\n нужен врач\n"
              "line: \n");
    EXPECT_FALSE(fs::exists(home / "chatlog"));  // the folder is only read
}

}  // namespace
}  // namespace qv
