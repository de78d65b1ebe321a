// The addresses that lead back to this machine: the fixed classes, the interface list as
// getifaddrs reports it (a fake list here), and literal hosts in their many spellings.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <deque>
#include <string>
#include <vector>

#include "protocol/MachineAddresses.h"

namespace qv::test {
namespace {

using wire::MachineAddresses;
namespace ip = boost::asio::ip;

// A getifaddrs list built by hand: each entry owns its socket address.
class FakeInterfaces {
public:
    void Add(const char* name, const char* address, unsigned scope = 0) {
        Entry& e = entries_.emplace_back();
        e.name = name;
        e.node.ifa_name = e.name.data();
        e.node.ifa_flags = IFF_UP;
        if (!address) {  // an interface without an address (as a tunnel may be listed)
        } else if (inet_pton(AF_INET, address, &e.in.sin_addr) == 1) {
            e.in.sin_family = AF_INET;
            e.node.ifa_addr = reinterpret_cast<sockaddr*>(&e.in);
        } else if (inet_pton(AF_INET6, address, &e.in6.sin6_addr) == 1) {
            e.in6.sin6_family = AF_INET6;
            e.in6.sin6_scope_id = scope;
            e.node.ifa_addr = reinterpret_cast<sockaddr*>(&e.in6);
        } else {  // a link-layer entry, as AF_PACKET lists each interface once more
            e.packet.sa_family = AF_PACKET;
            e.node.ifa_addr = &e.packet;
        }
        if (entries_.size() > 1) entries_[entries_.size() - 2].node.ifa_next = &e.node;
    }
    const ifaddrs* List() const { return entries_.empty() ? nullptr : &entries_.front().node; }

private:
    struct Entry {
        std::string name;
        ifaddrs node{};
        sockaddr_in in{};
        sockaddr_in6 in6{};
        sockaddr packet{};
    };
    std::deque<Entry> entries_;  // stable addresses as it grows
};

FakeInterfaces WorkstationInterfaces() {
    FakeInterfaces f;
    f.Add("lo", "127.0.0.1");
    f.Add("eth0", "link-layer");
    f.Add("eth0", "192.168.1.20");
    f.Add("tun0", nullptr);
    f.Add("tun0", "10.8.0.6");
    f.Add("eth0", "2001:db8::5");
    f.Add("eth0", "fe80::1", 2);
    f.Add("lo", "::1");
    return f;
}

TEST(MachineAddresses, TheInterfaceListGivesEachAddressOnce) {
    const FakeInterfaces f = WorkstationInterfaces();
    const MachineAddresses::List list = MachineAddresses::FromInterfaces(f.List());
    std::vector<std::string> seen;
    for (const auto& a : list) seen.push_back(a.to_string());
    // Link-layer entries and entries without an address are skipped; scopes are dropped.
    EXPECT_EQ(seen, (std::vector<std::string>{"127.0.0.1", "192.168.1.20", "10.8.0.6", "2001:db8::5", "fe80::1", "::1"}));
    EXPECT_TRUE(MachineAddresses::FromInterfaces(nullptr).empty());
}

TEST(MachineAddresses, AddressClassesAgainstTheInterfaceList) {
    const FakeInterfaces f = WorkstationInterfaces();
    const MachineAddresses::List own = MachineAddresses::FromInterfaces(f.List());
    const struct {
        const char* address;
        bool withInterfaces;     // against the workstation's list
        bool withoutInterfaces;  // against an empty list: only the fixed classes
    } cases[] = {
        // Fixed classes, in both families and v4-mapped.
        {"0.0.0.0", true, true},
        {"0.1.2.3", true, true},
        {"127.0.0.1", true, true},
        {"127.255.255.254", true, true},
        {"169.254.10.1", true, true},
        {"::", true, true},
        {"::1", true, true},
        {"fe80::abcd", true, true},
        {"febf::1", true, true},
        {"::ffff:0.0.0.0", true, true},
        {"::ffff:127.0.0.2", true, true},
        {"::ffff:169.254.0.1", true, true},
        // The machine's own addresses, however written.
        {"192.168.1.20", true, false},
        {"::ffff:192.168.1.20", true, false},
        {"10.8.0.6", true, false},
        {"2001:db8::5", true, false},
        // Neighbours and the rest of the world.
        {"192.168.1.21", false, false},
        {"::ffff:192.168.1.21", false, false},
        {"2001:db8::6", false, false},
        {"1.0.0.0", false, false},
        {"128.0.0.1", false, false},
        {"169.255.0.1", false, false},
        {"203.0.113.7", false, false},
        {"fec0::1", false, false},
        {"2001:db8::ffff:7f00:1", false, false},
    };
    for (const auto& c : cases) {
        const ip::address a = ip::make_address(c.address);
        EXPECT_EQ(MachineAddresses::IsThisMachine(a, own), c.withInterfaces) << c.address;
        EXPECT_EQ(MachineAddresses::IsThisMachine(a, {}), c.withoutInterfaces) << c.address;
    }
    // A scoped form of an interface address is still that address.
    ip::address_v6 scoped = ip::make_address_v6("2001:db8::5");
    scoped.scope_id(3);
    EXPECT_TRUE(MachineAddresses::IsThisMachine(ip::address(scoped), own));
}

TEST(MachineAddresses, LiteralHostsInEverySpelling) {
    const struct {
        const char* host;
        const char* address;  // nullptr: a name, not an address
    } cases[] = {
        {"[::ffff:0:0]", "::ffff:0.0.0.0"},
        {"[::ffff:0.0.0.0]", "::ffff:0.0.0.0"},
        {"[::]", "::"},
        {"[0:0:0:0:0:0:0:1]", "::1"},
        {"[fe80::1%25eth0]", "fe80::1"},
        {"0", "0.0.0.0"},
        {"0.0.0.0", "0.0.0.0"},
        {"127.1", "127.0.0.1"},
        {"2130706433", "127.0.0.1"},
        {"0x7f.1", "127.0.0.1"},
        {"10.1", "10.0.0.1"},
        {"example.org", nullptr},
        {"localhost", nullptr},
        {"[not-v6]", nullptr},
        {"[]", nullptr},
        {"4294967296", nullptr},
    };
    for (const auto& c : cases) {
        const auto literal = MachineAddresses::Literal(c.host);
        ASSERT_EQ(literal.has_value(), c.address != nullptr) << c.host;
        if (literal) {
            EXPECT_EQ(*literal, ip::make_address(c.address)) << c.host;
        }
    }
    // Before anything is resolved: localhost names and literal addresses of this machine.
    for (const char* host : {"[::ffff:0:0]", "0.0.0.0", "0", "[::]", "localhost", "a.localhost", "127.1", "[fe80::1]"})
        EXPECT_TRUE(MachineAddresses::NamesThisMachine(host)) << host;
    for (const char* host : {"example.org", "203.0.113.7", "[2001:db8::6]"})
        EXPECT_FALSE(MachineAddresses::NamesThisMachine(host)) << host;
    // The live list holds at least the loopback interface.
    const auto current = MachineAddresses::Current();
    ASSERT_TRUE(current);
    bool loopback = false;
    for (const auto& a : *current) loopback = loopback || a == ip::make_address("127.0.0.1");
    EXPECT_TRUE(loopback);
}

}  // namespace
}  // namespace qv::test
