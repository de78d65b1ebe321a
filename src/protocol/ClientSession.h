#pragma once
// One browser connection: reads its requests one after another (keep-alive) and answers each
// one from the image cache, with a refusal, or through the network, holding back game pages
// for the page handler. A CONNECT turns the connection into a plain tunnel.

#include <boost/asio/ip/tcp.hpp>

namespace qv::wire {

class Library;

class ClientSession {
public:
    // Runs the connection on the socket's event loop until it closes.
    static void Launch(boost::asio::ip::tcp::socket socket, Library& library);

private:
    struct State;
};

}  // namespace qv::wire
