// The windowed program: the URL schemes are registered before the application object exists,
// then the start sequence, the message loop and the shutdown run in CProgram.

#include <QApplication>
#include <string>
#include <vector>

#include "browser/CBrowserProfile.h"
#include "mainwindow/CProgram.h"

int main(int argc, char** argv) {
    qv::CBrowserProfile::RegisterSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    std::vector<std::string> args(argv, argv + argc);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    int code = 0;
    {
        qv::CProgram program(args);
        code = program.Run();
    }
    return code;
}
