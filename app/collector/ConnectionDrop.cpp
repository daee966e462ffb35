#include "app/collector/ConnectionDrop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace blush::collector {

namespace {

// The kernel's table of TCP sockets gives each connection's two addresses and the inode of its
// socket; the process's file table gives each descriptor's inode ("socket:[inode]"). Matching
// the two never touches a descriptor: the others belong to connections that other threads
// serve and close at any moment, and a descriptor probed while it is closed and reused could
// be another connection's. Only the one found, held open by the calling handler, is shut.

// The numeric address of one field of /proc/net/tcp ("0100007F") or tcp6 (four host-order
// words), as the HTTP server writes a request's remote address; empty when it does not parse.
std::string AddressOf(std::string_view hex, int family) {
    const std::size_t words = family == AF_INET ? 1 : 4;
    if (hex.size() != words * 8) return {};
    std::array<std::uint32_t, 4> raw{};
    for (std::size_t i = 0; i < words; ++i) {
        unsigned int word = 0;
        if (std::sscanf(std::string(hex.substr(i * 8, 8)).c_str(), "%8x", &word) != 1) return {};
        raw[i] = word;  // the kernel prints each word as it is in memory, network order inside
    }
    char text[INET6_ADDRSTRLEN] = {};
    if (!inet_ntop(family, raw.data(), text, sizeof text)) return {};
    return text;
}

// The inode of the socket whose local port is `localPort` and whose peer is `peerAddress` at
// `peerPort`, from one of the kernel's tables.
std::optional<unsigned long> FindInode(const char* table, int family, std::string_view peerAddress, int peerPort,
                                       int localPort) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
        char local[64] = {}, remote[64] = {};
        unsigned long inode = 0;
        // sl local rem st tx:rx tr:when retrnsmt uid timeout inode
        if (std::sscanf(line.c_str(), " %*d: %63s %63s %*x %*x:%*x %*x:%*x %*x %*u %*u %lu", local, remote, &inode) != 3)
            continue;
        const std::string_view localText(local), remoteText(remote);
        const std::size_t localColon = localText.find(':'), remoteColon = remoteText.find(':');
        if (localColon == std::string_view::npos || remoteColon == std::string_view::npos || inode == 0) continue;
        unsigned int port = 0, peer = 0;
        if (std::sscanf(local + localColon + 1, "%x", &port) != 1 || static_cast<int>(port) != localPort) continue;
        if (std::sscanf(remote + remoteColon + 1, "%x", &peer) != 1 || static_cast<int>(peer) != peerPort) continue;
        if (AddressOf(remoteText.substr(0, remoteColon), family) == peerAddress) return inode;
    }
    return std::nullopt;
}

// The descriptor of this process whose file is the socket `inode`.
std::optional<int> DescriptorOf(unsigned long inode) {
    const std::string target = "socket:[" + std::to_string(inode) + "]";
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
         it.increment(error)) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(it->path(), unreadable).string() != target || unreadable) continue;
        try {
            return std::stoi(it->path().filename().string());
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

bool ShutDownConnection(std::string_view peerAddress, int peerPort, int localPort) {
    std::optional<unsigned long> inode = FindInode("/proc/net/tcp", AF_INET, peerAddress, peerPort, localPort);
    if (!inode) inode = FindInode("/proc/net/tcp6", AF_INET6, peerAddress, peerPort, localPort);
    if (!inode) return false;
    const std::optional<int> fd = DescriptorOf(*inode);
    return fd && shutdown(*fd, SHUT_RDWR) == 0;
}

}  // namespace blush::collector
