// quovant-demo-site [--port P] [--root DIR] [--fixtures DIR]: serves the bundled fictional
// game site on 127.0.0.1 (and the sample page of every page kind below /fixture/). The first line on standard output is "listening on 127.0.0.1:P" with the port
// actually bound (so --port 0 picks a free one and tells it).

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "DemoServer.h"
#include "SiteRouter.h"

#ifndef QV_DEMO_SITE_DIR
#define QV_DEMO_SITE_DIR "demo/site"
#endif
#ifndef QV_DEMO_FIXTURES_DIR
#define QV_DEMO_FIXTURES_DIR ""
#endif

namespace {

int Usage() {
    std::cerr << "usage: quovant-demo-site [--port P] [--root DIR] [--fixtures DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    long port = 0;
    std::string root = QV_DEMO_SITE_DIR;
    std::string fixtures = QV_DEMO_FIXTURES_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--port" || arg == "--root" || arg == "--fixtures") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--root") {
                root = value;
                continue;
            }
            if (arg == "--fixtures") {
                fixtures = value;
                continue;
            }
            char* end = nullptr;
            port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535) return Usage();
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            return Usage();
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        std::cerr << "quovant-demo-site: no site folder " << root << "\n";
        return 1;
    }
    try {
        qvdemo::SiteRouter router(root, fixtures);
        qvdemo::DemoServer server(router);
        const unsigned short bound = server.Listen(static_cast<unsigned short>(port));
        std::cout << "listening on 127.0.0.1:" << bound << std::endl;
        server.Run();
    } catch (const std::exception& e) {
        std::cerr << "quovant-demo-site: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
