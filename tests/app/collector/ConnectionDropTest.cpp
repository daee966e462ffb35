#include "app/collector/ConnectionDrop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace blush::collector {
namespace {

// A connected pair of loopback TCP sockets in this process, as a served connection is: the
// accepted end is the one a handler's connection would be.
class LoopbackPair {
public:
    explicit LoopbackPair(int family) {
        listener = socket(family, SOCK_STREAM, 0);
        sockaddr_storage address{};
        socklen_t length = 0;
        if (family == AF_INET) {
            auto& ipv4 = reinterpret_cast<sockaddr_in&>(address);
            ipv4.sin_family = AF_INET;
            ipv4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof ipv4;
        } else {
            auto& ipv6 = reinterpret_cast<sockaddr_in6&>(address);
            ipv6.sin6_family = AF_INET6;
            ipv6.sin6_addr = in6addr_loopback;
            length = sizeof ipv6;
        }
        const auto* name = reinterpret_cast<const sockaddr*>(&address);
        if (listener < 0 || bind(listener, name, length) != 0 || listen(listener, 1) != 0) return;
        socklen_t bound = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &bound);
        client = socket(family, SOCK_STREAM, 0);
        if (client < 0 || connect(client, name, bound) != 0) return;
        served = accept(listener, nullptr, nullptr);
        serverPort = PortOf(listener);
        clientPort = PortOf(client);
    }
    ~LoopbackPair() {
        for (const int fd : {served, client, listener})
            if (fd >= 0) close(fd);
    }
    bool Connected() const { return served >= 0; }

    static int PortOf(int fd) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        return address.ss_family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in&>(address).sin_port)
                                            : ntohs(reinterpret_cast<sockaddr_in6&>(address).sin6_port);
    }

    int listener = -1;
    int client = -1;
    int served = -1;
    int serverPort = 0;
    int clientPort = 0;
};

struct DropCase {
    const char* name;
    int family;
    const char* peer;
    int peerPortShift;   // added to the client's port
    int localPortShift;  // added to the server's port
    bool found;
};

void PrintTo(const DropCase& c, std::ostream* out) { *out << c.name; }

class Drop : public ::testing::TestWithParam<DropCase> {};

// Only the connection with both addresses is shut: its peer reads the end at once, and a near
// miss of any address shuts nothing.
TEST_P(Drop, ShutsOnlyTheConnectionWithBothAddresses) {
    const DropCase& c = GetParam();
    LoopbackPair pair(c.family);
    if (!pair.Connected()) GTEST_SKIP() << "no loopback of this family here";
    EXPECT_EQ(ShutDownConnection(c.peer, pair.clientPort + c.peerPortShift, pair.serverPort + c.localPortShift),
              c.found);
    char byte = 0;
    const ssize_t got = recv(pair.client, &byte, 1, MSG_DONTWAIT);
    if (c.found) {
        EXPECT_EQ(got, 0) << "the peer sees the connection closed";
    } else {
        EXPECT_EQ(got, -1) << "the connection stays open";
        EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << std::strerror(errno);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, Drop,
    ::testing::Values(DropCase{"Ipv4", AF_INET, "127.0.0.1", 0, 0, true},
                      DropCase{"Ipv6", AF_INET6, "::1", 0, 0, true},
                      DropCase{"OtherPeerPort", AF_INET, "127.0.0.1", 1, 0, false},
                      DropCase{"OtherLocalPort", AF_INET, "127.0.0.1", 0, 1, false},
                      DropCase{"OtherPeerHost", AF_INET, "127.0.0.2", 0, 0, false}),
    [](const ::testing::TestParamInfo<DropCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace blush::collector
