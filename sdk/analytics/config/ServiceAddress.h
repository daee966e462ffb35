#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace blush {

// The base address of the analytics service: an origin, "https://host[:port]", or
// "http://host[:port]" when the host is a loopback address (localhost, 127.x.x.x, [::1]) for
// development. A path, a query, user information, spaces or any other scheme are refused.
class ServiceAddress {
public:
    ServiceAddress() = delete;

    // The address in its canonical form (scheme and host in lower case, no trailing '/'), or none
    // with `problem` saying why it is refused.
    static std::optional<std::string> Check(std::string_view url, std::string& problem);
    static bool IsLoopbackHost(std::string_view host);
};

}  // namespace blush
