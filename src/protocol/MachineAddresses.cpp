/*
 * Decides whether an address leads back to this machine. FromInterfaces turns the getifaddrs list
 * into unmapped addresses; Current keeps that list for up to a second behind a function-local lock
 * and hands out shared snapshots. IsThisMachine tests the fixed local ranges first, then the
 * interface list. Literal and NamesThisMachine apply the same test to a host before anything is
 * resolved.
 */
#include "protocol/MachineAddresses.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

#include "protocol/RequestTarget.h"

namespace qv::wire {

namespace ip = boost::asio::ip;

MachineAddresses::Address MachineAddresses::Unmapped(const Address& address) {
    if (!address.is_v6()) return address;
    const ip::address_v6 v6 = address.to_v6();
    if (v6.is_v4_mapped()) return ip::make_address_v4(ip::v4_mapped, v6);
    // Rebuilding from the bytes drops the scope id, so fe80::1 with a scope compares equal to
    // fe80::1 from the interface list.
    return ip::address_v6(v6.to_bytes());
}

MachineAddresses::List MachineAddresses::FromInterfaces(const ifaddrs* interfaces) {
    List list;
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        if (!i->ifa_addr) continue;
        if (i->ifa_addr->sa_family == AF_INET) {
            sockaddr_in in;
            // The family field tells the real size behind ifa_addr; copying into a typed struct
            // avoids reading the generic sockaddr through a cast.
            std::memcpy(&in, i->ifa_addr, sizeof in);
            // s_addr is in network byte order; address_v4 takes a host-order integer.
            list.push_back(ip::address_v4(ntohl(in.sin_addr.s_addr)));
        } else if (i->ifa_addr->sa_family == AF_INET6) {
            sockaddr_in6 in6;
            std::memcpy(&in6, i->ifa_addr, sizeof in6);
            ip::address_v6::bytes_type bytes;
            std::memcpy(bytes.data(), in6.sin6_addr.s6_addr, bytes.size());
            list.push_back(Unmapped(ip::address_v6(bytes)));
        }
    }
    return list;
}

bool MachineAddresses::IsThisMachine(const Address& address, const List& interfaces) {
    const Address a = Unmapped(address);
    if (a.is_v4()) {
        const uint32_t v4 = a.to_v4().to_uint();
        const uint32_t top = v4 >> 24;
        // 0xa9fe is 169.254 in the top 16 bits.
        if (top == 0 || top == 127 || (v4 >> 16) == 0xa9fe) return true;  // 0/8, 127/8, 169.254/16
    } else {
        const ip::address_v6 v6 = a.to_v6();
        if (v6.is_unspecified() || v6.is_loopback() || v6.is_link_local()) return true;
    }
    for (const Address& own : interfaces)
        if (Unmapped(own) == a) return true;
    return false;
}

std::optional<MachineAddresses::Address> MachineAddresses::Literal(std::string_view host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        std::string inside(host.substr(1, host.size() - 2));
        // "[fe80::1%eth0]" is read as "fe80::1".
        inside = inside.substr(0, inside.find('%'));  // a zone says which link, not which address
        boost::system::error_code ec;
        const ip::address_v6 v6 = ip::make_address_v6(inside, ec);
        if (ec) return std::nullopt;
        return Address(v6);
    }
    if (const auto v4 = IPv4Literal(host)) return Address(ip::address_v4(*v4));
    return std::nullopt;
}

std::shared_ptr<const MachineAddresses::List> MachineAddresses::Current() {
    static std::mutex lock;
    static std::shared_ptr<const List> current;
    static std::chrono::steady_clock::time_point readAt;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard guard(lock);
    // The static state is shared by every thread; the lock is also held during getifaddrs, so only
    // one thread re-reads at a time.
    if (!current || now - readAt > std::chrono::seconds(1)) {
        ifaddrs* interfaces = nullptr;
        if (::getifaddrs(&interfaces) == 0) {
            current = std::make_shared<const List>(FromInterfaces(interfaces));
            ::freeifaddrs(interfaces);
        } else if (!current) {
            current = std::make_shared<const List>();
        }
        readAt = now;
    }
    // Callers keep their snapshot even after a later reading replaces current.
    return current;
}

bool MachineAddresses::IsThisMachine(const Address& address) { return IsThisMachine(address, *Current()); }

bool MachineAddresses::NamesThisMachine(std::string_view normalizedHost) {
    if (IsLoopbackHostName(normalizedHost)) return true;
    const auto literal = Literal(normalizedHost);
    return literal && IsThisMachine(*literal);
}

}  // namespace qv::wire
