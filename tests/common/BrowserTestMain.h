#pragma once
// The main() of a QtTest program that opens browsers: the program's URL schemes registered
// before the application exists (the engine requires it), one GL context shared by all views,
// and the application kept alive when a test closes its last window.

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "browser/CBrowserProfile.h"

namespace qv::test {

// withTeardown false: the program ends as soon as the results are printed, without the
// engine's teardown. After a tab strip was read through the accessibility layer (through Qt's
// own tab-bar interface as much as the strip's), the engine's network thread now and then
// faults while it shuts down; the results are complete by then.
template <class TestClass>
int RunBrowserTests(int argc, char** argv, bool withTeardown) {
    qv::CBrowserProfile::RegisterSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestClass test;
    const int failed = QTest::qExec(&test, argc, argv);
    if (!withTeardown) {
        std::fflush(nullptr);
        std::_Exit(failed);
    }
    return failed;
}

}  // namespace qv::test

#define QV_BROWSER_TEST_MAIN(TestClass) \
    int main(int argc, char** argv) { return qv::test::RunBrowserTests<TestClass>(argc, argv, true); }

#define QV_BROWSER_TEST_MAIN_WITHOUT_TEARDOWN(TestClass) \
    int main(int argc, char** argv) { return qv::test::RunBrowserTests<TestClass>(argc, argv, false); }
