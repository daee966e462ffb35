#pragma once

#include <cstdint>
#include <string_view>

namespace blush {

// 64-bit FNV-1a of the bytes of `text`: the same in every run and on every machine.
constexpr std::uint64_t Fnv1a64(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace blush
