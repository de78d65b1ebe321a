// proxy_bench_host ORIGIN_PORT CACHE_DIR PORT_FILE [plain]
// Runs vantwire for the benchmark: the game hosts and one foreign host resolve to the origin,
// the image cache is on in CACHE_DIR, and the page handler inserts a script before "</HEAD>"
// and replaces a marker everywhere ("plain": no handler, pages are held whole and served as
// received, which shows the library's own cost apart from the handler's). Writes the proxy's
// port to PORT_FILE; runs until killed.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include <vantwire.h>

namespace {

constexpr std::string_view kScript = "<script src=\"/qv.js\"></script>";
constexpr std::string_view kMarker = "QV_MARKER_TEXT";
constexpr std::string_view kReplacement = "Quovant";

void Rewrite(int32_t, const char* text, char** result, int32_t* size) {
    const std::string_view in(text, static_cast<size_t>(*size));
    std::string out;
    out.reserve(in.size() + kScript.size() + 1024);
    size_t pos = 0;
    bool inserted = false;
    for (;;) {
        const size_t head = inserted ? std::string_view::npos : in.find("</HEAD>", pos);
        const size_t marker = in.find(kMarker, pos);
        if (head == std::string_view::npos && marker == std::string_view::npos) break;
        if (head != std::string_view::npos && (marker == std::string_view::npos || head < marker)) {
            out.append(in.substr(pos, head - pos)).append(kScript);
            pos = head;
            inserted = true;
        } else {
            out.append(in.substr(pos, marker - pos)).append(kReplacement);
            pos = marker + kMarker.size();
        }
    }
    out.append(in.substr(pos));
    int32_t n = static_cast<int32_t>(out.size()) + 1;
    char* block = QV_GetBuffer(&n);
    std::memcpy(block, out.data(), out.size());
    block[out.size()] = '\0';
    *result = block;
    *size = static_cast<int32_t>(out.size());
}

}  // namespace

int main(int argc, char** argv) {
    const bool plain = argc == 5 && std::string_view(argv[4]) == "plain";
    if (argc != 4 && !plain) {
        std::fprintf(stderr, "usage: proxy_bench_host ORIGIN_PORT CACHE_DIR PORT_FILE [plain]\n");
        return 2;
    }
    const int origin = std::atoi(argv[1]);
    for (const char* host : {"capitalcity.arenagame.com", "img.arenagame.com", "static.example.org"})
        QV_SetResolveOverride(host, origin, "127.0.0.1");
    std::u16string dir;
    for (const char* p = argv[2]; *p; ++p) dir += static_cast<char16_t>(static_cast<unsigned char>(*p));
    QV_SetCacheDirectory(dir.c_str());
    const unsigned char on = 1;
    QV_SetCacheEnabled(&on);
    if (!plain) QV_SetHandler(&Rewrite);
    QV_Start();
    std::ofstream(argv[3]) << QV_GetListenPort() << "\n";
    for (;;) pause();
}
