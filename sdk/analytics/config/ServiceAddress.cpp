/*
 * Checks a base address and rebuilds it in one canonical spelling. Check splits the text from left
 * to right into scheme, host and port, and stops at the first problem with a message and no value.
 * Only after the host is cut out can IsLoopbackHost decide whether plain http is acceptable. On
 * success `problem` is left as it was, so callers must go by the returned optional.
 */
#include "sdk/analytics/config/ServiceAddress.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace blush {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast keeps bytes above 127 from reaching std::tolower as negative values, which is
    // undefined.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool IsHostNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
}

bool IsIpv6Character(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.'; }

}  // namespace

bool ServiceAddress::IsLoopbackHost(std::string_view host) {
    const std::string lower = Lower(host);
    // IPv6 loopback is matched only in this spelling and with its brackets, the form in which
    // Check passes the host.
    if (lower == "localhost" || lower == "[::1]") return true;
    // 127.0.0.0/8 in dotted-quad form.
    int parts = 0;
    std::size_t start = 0;
    while (start <= lower.size()) {
        const std::size_t dot = std::min(lower.find('.', start), lower.size());
        const std::string_view part(lower.data() + start, dot - start);
        int value = -1;
        const auto result = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || part.size() > 3 || result.ec != std::errc() || result.ptr != part.data() + part.size() ||
            value > 255 || (parts == 0 && value != 127)) {
            return false;
        }
        ++parts;
        start = dot + 1;
    }
    // Short forms such as "127.1" have fewer parts and don't count as loopback.
    return parts == 4;
}

std::optional<std::string> ServiceAddress::Check(std::string_view url, std::string& problem) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        problem = "expected an address that starts with https://";
        return std::nullopt;
    }
    const std::string scheme = Lower(url.substr(0, schemeEnd));
    if (scheme != "https" && scheme != "http") {
        problem = "the scheme \"" + scheme + "\" is neither https nor http";
        return std::nullopt;
    }
    std::string_view authority = url.substr(schemeEnd + 3);
    // Only one slash is dropped; a second one is still there for the loop below, which refuses it
    // as a path.
    if (!authority.empty() && authority.back() == '/') authority.remove_suffix(1);
    // Must come before host.front() below, which is undefined on an empty view.
    if (authority.empty()) {
        problem = "the address has no host";
        return std::nullopt;
    }
    for (char c : authority) {
        if (c == '/' || c == '?' || c == '#') {
            problem = "expected only a scheme, a host and a port, without a path, query or fragment";
            return std::nullopt;
        }
        if (c == '@') {
            problem = "user information is not allowed in the address";
            return std::nullopt;
        }
    }
    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    // A bracketed host is handled apart because its own colons would be mistaken for the port
    // separator. For "[::1]:8080" close is 4, the host becomes "[::1]" and the port "8080".
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        // A closing bracket at index 1 means "[]", which has no address inside.
        if (close == std::string_view::npos || close < 2) {
            problem = "an IPv6 host without its closing ']'";
            return std::nullopt;
        }
        for (char c : host.substr(1, close - 1)) {
            if (!IsIpv6Character(c)) {
                problem = "the IPv6 host has a character that does not belong there";
                return std::nullopt;
            }
        }
        const std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') {
            problem = "unexpected text after the IPv6 host";
            return std::nullopt;
        }
        hasPort = !rest.empty();
        if (hasPort) port = rest.substr(1);
        host = host.substr(0, close + 1);
    } else {
        const std::size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            // Kept apart from the port text, so that "localhost:" with nothing after the colon is
            // refused and not read as having no port.
            hasPort = true;
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
        }
        if (host.empty() || host.front() == '.' || host.front() == '-') {
            problem = "the host name is empty or starts with '.' or '-'";
            return std::nullopt;
        }
        for (char c : host) {
            if (!IsHostNameCharacter(c)) {
                problem = "the host name has a character that does not belong in one";
                return std::nullopt;
            }
        }
    }
    if (hasPort) {
        int number = 0;
        const auto result = std::from_chars(port.data(), port.data() + port.size(), number);
        // The end check also refuses text such as "80:90", which the split at the first colon
        // leaves in the port.
        if (result.ec != std::errc() || result.ptr != port.data() + port.size() || number < 1 || number > 65535) {
            problem = "the port is not a number from 1 to 65535";
            return std::nullopt;
        }
    }
    if (scheme == "http" && !IsLoopbackHost(host)) {
        problem = "plain http is allowed only to a loopback address (localhost, 127.x.x.x, [::1])";
        return std::nullopt;
    }
    std::string canonical = scheme + "://" + Lower(host);
    if (hasPort) {
        canonical += ':';
        canonical += port;
    }
    return canonical;
}

}  // namespace blush
