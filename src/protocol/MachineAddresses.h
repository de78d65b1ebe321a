#pragma once
// Which addresses lead back to this machine. The proxy runs on the player's machine, so an
// address from a page must not reach the proxy itself or another local service (a program
// bound to all interfaces, the engine's debugging port): after resolving, every address is
// tested here, a v4-mapped IPv6 address as the IPv4 address it stands for.

#include <ifaddrs.h>

#include <boost/asio/ip/address.hpp>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace qv::wire {

class MachineAddresses {
public:
    using Address = boost::asio::ip::address;
    using List = std::vector<Address>;

    // ::ffff:a.b.c.d as a.b.c.d; every other address as it is (its scope dropped).
    static Address Unmapped(const Address& address);
    // The IPv4 and IPv6 addresses of an interface list as getifaddrs gives it, unmapped.
    static List FromInterfaces(const ifaddrs* interfaces);
    // True for 0.0.0.0/8, 127.0.0.0/8, 169.254.0.0/16, ::, ::1, fe80::/10 and for any address
    // of the list (compared unmapped, without scope).
    static bool IsThisMachine(const Address& address, const List& interfaces);
    // An address written literally in a normalised host: "[v6]" or IPv4 in any spelling the
    // resolver reads ("127.1", "0", "2130706433"); nothing for a name.
    static std::optional<Address> Literal(std::string_view normalizedHost);

    // A host that names this machine before anything is resolved: a localhost name, or a
    // literal address that IsThisMachine (against Current()). The only test possible when an
    // upstream proxy resolves the names.
    static bool NamesThisMachine(std::string_view normalizedHost);

    // This machine's interface addresses now: read with getifaddrs, again when the last reading
    // is more than a second old (interfaces come and go: a VPN, a new lease). Empty when the
    // system cannot list them; the fixed classes above still hold then.
    static std::shared_ptr<const List> Current();
    // IsThisMachine against Current().
    static bool IsThisMachine(const Address& address);
};

}  // namespace qv::wire
