#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace blush {

// A text from outside (a file, the network, a command line) as a log line can show it: every
// byte a terminal could act on or that is not text is written as \xNN: control bytes (NUL, ESC,
// CR and LF included), DEL, the C1 controls (U+0080 to U+009F, "\xc2\x9b" for U+009B) and bytes
// that are not part of valid UTF-8 (overlong forms, surrogates, stray continuation bytes). The
// rest, multi-byte characters included, is kept as it is, so a text that is already printable
// comes back unchanged.
std::string PrintableText(std::string_view text);

// PrintableText in single quotes, cut after `limit` bytes with "..." appended.
std::string Printable(std::string_view text, std::size_t limit = 256);

}  // namespace blush
