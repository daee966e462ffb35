/*
 * Quotes text for a log line byte by byte; bytes from 0x80 up, as in UTF-8, pass unchanged.
 */
#include "engine/core/Printable.h"

#include <cstdio>

namespace blush {

std::string Printable(std::string_view text, std::size_t limit) {
    std::string shown = "'";
    // The limit counts input bytes: with limit 2, a, tab, b becomes 'a\x09...'.
    for (const char c : text.substr(0, limit)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    if (text.size() > limit) shown += "...";
    shown += '\'';
    return shown;
}

}  // namespace blush
