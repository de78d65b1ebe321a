#pragma once
// The QtTest classes of one test program. Each test file registers its class with
// QV_TEST_CLASS; the program's main (common/QtTestMain.cpp) runs the class its first argument
// names, so that ctest runs every class in a process of its own (the browser engine is set up
// once per process, and some classes start this program again as a child), or, without an
// argument, every class in turn, each in its own process.

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv::test {

struct TestClassEntry {
    std::string name;  // the class name without its namespace: the argument that selects it
    std::function<std::unique_ptr<QObject>()> make;
    // When set, runs instead of the usual application and QTest::qExec (a class that needs a
    // process set-up of its own); gets the arguments without the class name.
    std::function<int(int argc, char** argv)> run;
};

inline std::vector<TestClassEntry>& TestClasses() {
    static std::vector<TestClassEntry> classes;
    return classes;
}

// A mode in which this program runs as a helper process of one of its tests: when the
// environment variable is set, main calls run instead of any test.
struct ChildMode {
    const char* variable;
    std::function<int()> run;
};

inline std::vector<ChildMode>& ChildModes() {
    static std::vector<ChildMode> modes;
    return modes;
}

inline std::string ShortClassName(const std::string& qualified) {
    const auto colon = qualified.rfind("::");
    return colon == std::string::npos ? qualified : qualified.substr(colon + 2);
}

template <class TestClass>
bool RegisterTestClass(const char* qualified, std::function<int(int, char**)> run = {}) {
    TestClasses().push_back({ShortClassName(qualified), [] { return std::make_unique<TestClass>(); }, std::move(run)});
    return true;
}

inline bool RegisterChildMode(const char* variable, std::function<int()> run) {
    ChildModes().push_back({variable, std::move(run)});
    return true;
}

// The usual run of a class: the application the browser engine needs, then QTest::qExec.
// Defined with the program's main.
int RunTestClass(const TestClassEntry& entry, int argc, char** argv);

}  // namespace qv::test

#define QV_TEST_CONCAT_(a, b) a##b
#define QV_TEST_CONCAT(a, b) QV_TEST_CONCAT_(a, b)
#define QV_TEST_REGISTER_(expr) \
    namespace { [[maybe_unused]] const bool QV_TEST_CONCAT(qvTestRegistered, __LINE__) = expr; }

// Registers a QtTest class of this program.
#define QV_TEST_CLASS(TestClass) QV_TEST_REGISTER_(qv::test::RegisterTestClass<TestClass>(#TestClass))

// A class with a run function of its own: int run(int argc, char** argv).
#define QV_TEST_CLASS_WITH_RUN(TestClass, run) \
    QV_TEST_REGISTER_(qv::test::RegisterTestClass<TestClass>(#TestClass, run))

// A helper-process mode of this program (see ChildMode).
#define QV_TEST_CHILD_MODE(variable, run) QV_TEST_REGISTER_(qv::test::RegisterChildMode(variable, run))
