#pragma once
// The main() of a QtTest program that opens browsers: the program's URL schemes registered
// before the application exists (the engine requires it), one GL context shared by all views,
// and the application kept alive when a test closes its last window.

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include "browser/CBrowserProfile.h"

#define QV_BROWSER_TEST_MAIN(TestClass)                                 \
    int main(int argc, char** argv) {                                   \
        qv::CBrowserProfile::RegisterSchemes();                         \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);     \
        QApplication app(argc, argv);                                   \
        app.setQuitOnLastWindowClosed(false);                           \
        TestClass test;                                                 \
        return QTest::qExec(&test, argc, argv);                         \
    }
