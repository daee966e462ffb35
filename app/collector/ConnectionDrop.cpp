#include "app/collector/ConnectionDrop.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>

namespace blush::collector {

namespace {

int PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// The numeric host, as the HTTP server writes a request's remote address.
std::string HostOf(const sockaddr_storage& address, socklen_t length) {
    char host[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, nullptr,
                    0, NI_NUMERICHOST) != 0)
        return {};
    return host;
}

bool IsTheConnection(int fd, std::string_view peerAddress, int peerPort, int localPort) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode))
        return false;
    sockaddr_storage local{};
    socklen_t localLength = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
        PortOf(local) != localPort)
        return false;
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
        PortOf(peer) != peerPort)
        return false;
    return HostOf(peer, peerLength) == peerAddress;
}

}  // namespace

bool ShutDownConnection(std::string_view peerAddress, int peerPort, int localPort) {
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        int fd = -1;
        const auto [stop, failure] = std::from_chars(name.data(), name.data() + name.size(), fd);
        if (failure != std::errc{} || stop != name.data() + name.size())
            continue;
        if (IsTheConnection(fd, peerAddress, peerPort, localPort))
            return shutdown(fd, SHUT_RDWR) == 0;
    }
    return false;
}

}  // namespace blush::collector
