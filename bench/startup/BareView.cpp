// qv_bare_view URL: a window of 1200 x 900 (the size the benchmark gives the client) holding one web view that opens URL. The least a
// program showing a page with this engine can be; the start-up benchmark measures it beside
// the client. The proxy comes from the engine's own flags (--proxy-server).
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    QWebEngineView view;
    view.resize(1200, 900);
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    view.show();
    return app.exec();
}
