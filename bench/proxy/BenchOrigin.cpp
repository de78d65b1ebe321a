// proxy_bench_origin PORT_FILE
// A fast origin for the proxy benchmark on 127.0.0.1 (ephemeral port, written to PORT_FILE):
//   /main.pl  a 150 KB windows-1251 page with "</HEAD>" and markers to rewrite
//   /i/x.gif  a 5 KB GIF89a image
// HTTP/1.1 keep-alive, GET only, one thread per connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Fills table rows until the page reaches 150 KB less 200 bytes; the last row and the closing tags
// can go a little past that. Rows 0, 50, 100 and so on carry the marker the proxy replaces.
std::string MakePage() {
    std::string page = "<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                       "<title>\xcf\xee\xe5\xe4\xe8\xed\xee\xea</title></HEAD><BODY>\n";
    int row = 0;
    while (page.size() < 150 * 1024 - 200) {
        page += "<tr><td>\xc8\xe3\xf0\xee\xea " + std::to_string(row) +
                "</td><td>\xd3\xf0\xee\xe2\xe5\xed\xfc 7</td><td><a href=\"/inf.pl?login=x" + std::to_string(row) +
                "\">info</a></td>";
        if (row % 50 == 0) page += "<td>QV_MARKER_TEXT</td>";
        page += "</tr>\n";
        ++row;
    }
    page += "</BODY></HTML>\n";
    return page;
}

// Resized to 5119 bytes with padding and then given a final ';', for 5120 bytes in all.
std::string MakeGif() {
    std::string gif = "GIF89a\x10\x00\x10\x00\x80\x00\x00";
    gif.resize(5 * 1024 - 1, '\x55');
    return gif + ";";
}

// Content-Length lets a keep-alive client find the end of the body without the connection closing.
std::string Answer(const std::string& type, const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nCache-Control: no-cache\r\n\r\n" + body;
}

// All three answers are built once at startup, so serving a request only sends a prebuilt string.
const std::string kPageAnswer = Answer("text/html; charset=windows-1251", MakePage());
const std::string kGifAnswer = Answer("image/gif", MakeGif());
const std::string kMissing = Answer("text/plain", "missing\n");

// Loops over partial sends. MSG_NOSIGNAL makes a closed peer an error return rather than a
// SIGPIPE; returns false on error or zero.
bool SendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Serves requests on one connection until the peer closes or a send fails. Only heads are read;
// GET requests carry no body.
void Serve(int fd) {
    std::string pending;
    char buf[8192];
    for (;;) {
        size_t end;
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                ::close(fd);
                return;
            }
            pending.append(buf, static_cast<size_t>(n));
        }
        const std::string head = pending.substr(0, end);
        // The +4 also drops the blank line's four bytes; bytes of a following pipelined request
        // stay in `pending`.
        pending.erase(0, end + 4);
        // Target: second word of the request line, origin or absolute form.
        const size_t s1 = head.find(' ');
        const size_t s2 = head.find(' ', s1 + 1);
        std::string target = head.substr(s1 + 1, s2 - s1 - 1);
        if (target.rfind("http://", 0) == 0) target = target.substr(target.find('/', 7));
        // Any other target gets the "missing" body, still with status 200.
        const std::string& answer = target == "/main.pl" ? kPageAnswer : target == "/i/x.gif" ? kGifAnswer : kMissing;
        if (!SendAll(fd, answer)) break;
    }
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: proxy_bench_origin PORT_FILE\n");
        return 2;
    }
    const int lfd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(lfd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Port 0 stays from the zeroed struct, so bind picks an ephemeral port; getsockname reads it
    // back for PORT_FILE.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(lfd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(lfd, 1024) != 0) return 1;
    socklen_t len = sizeof addr;
    ::getsockname(lfd, reinterpret_cast<sockaddr*>(&addr), &len);
    std::ofstream(argv[1]) << ntohs(addr.sin_port) << "\n";
    for (;;) {
        const int fd = ::accept(lfd, nullptr, nullptr);
        if (fd < 0) continue;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Detached: each thread closes its own socket and ends on its own.
        std::thread(Serve, fd).detach();
    }
}
