#pragma once

#include <random>
#include <string>
#include <string_view>

namespace blush {

// A version-4 UUID in lower case, 8-4-4-4-12 ("3f0c2a9e-7d41-4b8a-9c1e-5a6b7c8d9e0f"), made from
// 128 bits of `generator`.
std::string UuidV4Text(std::mt19937_64& generator);

// Whether `text` has that form: 36 characters, lower-case hex digits, dashes at 8, 13, 18, 23.
bool IsUuidText(std::string_view text);
// The same, and its version (4) and variant (8, 9, a or b) digits are a version-4 UUID's.
bool IsUuidV4Text(std::string_view text);

}  // namespace blush
