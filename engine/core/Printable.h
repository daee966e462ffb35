#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace blush {

// A text as a log line can show it: in single quotes, control bytes (NUL included) as \xNN,
// cut after `limit` bytes with "..." appended.
std::string Printable(std::string_view text, std::size_t limit = 256);

}  // namespace blush
