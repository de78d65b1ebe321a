// The main() of a test program that holds several QtTest classes (common/TestRegistry.h).
//   program <Class> [QtTest arguments]   runs one class (ctest runs each class this way)
//   program --list                       prints the classes
//   program                              runs every class in turn, each in a process of its own,
//                                        and fails when any class fails
// A program built with QV_TEST_MAIN_WITH_GTEST also holds GoogleTest cases: arguments that
// start with --gtest go to GoogleTest (ctest's discovery and runs of those cases).

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "browser/CBrowserProfile.h"
#include "common/TestRegistry.h"

#ifdef QV_TEST_MAIN_WITH_GTEST
#include <gtest/gtest.h>
#endif

namespace qv::test {

// The program's URL schemes registered before the application exists (the engine requires it),
// one GL context shared by all views, and the application kept alive when a test closes its
// last window.
int RunTestClass(const TestClassEntry& entry, int argc, char** argv) {
    CBrowserProfile::RegisterSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    app.setQuitOnLastWindowClosed(false);
    std::unique_ptr<QObject> test = entry.make();
    const int failed = QTest::qExec(test.get(), argc, argv);
    test.reset();
    // As the program ends: the pages went with the test's windows, the profile goes before the
    // application (the engine tears its threads down with the application).
    CBrowserProfile::Shutdown();
    return failed;
}

namespace {

const TestClassEntry* Find(const char* name) {
    for (const TestClassEntry& entry : TestClasses())
        if (entry.name == ShortClassName(name)) return &entry;
    return nullptr;
}

// Every class in a child process of its own, with the QtTest arguments from argv[first] on.
int RunAll(char** argv, int first) {
    int failedClasses = 0;
    for (const TestClassEntry& entry : TestClasses()) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0) return 1;
        if (child == 0) {
            std::vector<char*> args{argv[0], const_cast<char*>(entry.name.c_str())};
            for (char** a = argv + first; *a; ++a) args.push_back(*a);
            args.push_back(nullptr);
            ::execv("/proc/self/exe", args.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::printf("%s: %s\n", entry.name.c_str(), passed ? "passed" : "FAILED");
        if (!passed) ++failedClasses;
    }
    std::printf("%d of %zu test classes failed\n", failedClasses, TestClasses().size());
    return failedClasses == 0 ? 0 : 1;
}

}  // namespace
}  // namespace qv::test

int main(int argc, char** argv) {
    using namespace qv::test;
    for (const ChildMode& mode : ChildModes())
        if (qEnvironmentVariableIsSet(mode.variable)) return mode.run();
#ifdef QV_TEST_MAIN_WITH_GTEST
    if (argc > 1 && std::strncmp(argv[1], "--gtest", 7) == 0) {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
#endif
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
        for (const TestClassEntry& entry : TestClasses()) std::printf("%s\n", entry.name.c_str());
        return 0;
    }
    if (argc < 2 || argv[1][0] == '-') return RunAll(argv, 1);
    const TestClassEntry* entry = Find(argv[1]);
    if (!entry) {
        std::fprintf(stderr, "no test class %s in this program; --list prints them\n", argv[1]);
        return 2;
    }
    // The class's own arguments: the program name and what follows the class name.
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    const int count = static_cast<int>(args.size()) - 1;
    return entry->run ? entry->run(count, args.data()) : RunTestClass(*entry, count, args.data());
}
