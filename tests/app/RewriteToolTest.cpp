// Runs the built `qvtool rewrite` on pages from standard input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "core/CoreTestUtil.h"
#include "common/ToolRunner.h"

namespace qv {
namespace {

// The tool's standard output for a page given on its standard input.
std::string Rewrite(const std::string& home, int kind, const std::string& page) {
    test::TempDir io;
    test::WriteFile(io / "page.html", page);
    return test::RunTool("rewrite --home '" + home + "' --kind " + std::to_string(kind) + " < '" + io.path() + "page.html'").out;
}

TEST(RewriteTool, TheChatPagesOnlineCallsGoThroughTheProgramsOnlineList) {
    if (!test::FileExists(test::ToolPath())) GTEST_FAIL() << "qvtool not built at " << test::ToolPath();
    test::TempDir home;
    const std::string page =
        "<SCRIPT>\ntop.frames['activeusers'].wu(1,'a\\',1);alert(1);//',7,'1','K','5','0','','1','',0,0,'',0,'',0,'',0);\n"
        "top.frames['activeusers'].wu(2,'Bob',8,'2','','6','0','1','1','',0,0,'',0,'',0,'',0);\n"
        "top.frames['activeusers'].aua();\n</SCRIPT>";
    for (int kind : {4, 5}) {
        const std::string out = Rewrite(home.path(), kind, page);
        // Rendered by the online list: two-digit first argument, the empty injury as '0', and
        // the escaped apostrophe still escaped.
        EXPECT_NE(out.find("top.frames['activeusers'].wu(01,'a\\',1);alert(1);//',7,'1','K','5','0','0','1',"),
                  std::string::npos)
            << kind << "\n" << out;
        EXPECT_NE(out.find("top.frames['activeusers'].wu(02,'Bob',8,"), std::string::npos) << kind;
        EXPECT_NE(out.find("top.frames['activeusers'].aua();"), std::string::npos) << kind;
    }
}

}  // namespace
}  // namespace qv
