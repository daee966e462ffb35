#pragma once

#include <span>
#include <string_view>

namespace blush {

// The lists that RandomExtensions draws generated names from, in the order the draws index them.
// Duplicates are entries in their own right and raise those names' odds.

// 77 male first names ("Alex" and "Chris" stand twice).
std::span<const std::string_view> MaleNames();
// 140 female first names, none of them in the male list.
std::span<const std::string_view> FemaleNames();
// 126 city names, no duplicates.
std::span<const std::string_view> CityNames();
// The 26 initials a surname is shortened to, W after Y.
inline constexpr std::string_view kSurnameInitials = "ABCDEFGHIJKLMNOPQRSTUVXYWZ";

}  // namespace blush
