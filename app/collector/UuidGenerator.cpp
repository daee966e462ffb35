#include "app/collector/UuidGenerator.h"

#include <array>
#include <cstdint>

namespace blush::collector {

namespace {

constexpr char kHex[] = "0123456789abcdef";
// Where the 8-4-4-4-12 form has its dashes.
constexpr std::array<std::size_t, 4> kDashes = {8, 13, 18, 23};

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

UuidGenerator::UuidGenerator() {
    std::random_device entropy;
    std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
    _generator.seed(seed);
}

std::string UuidGenerator::Next() {
    std::array<std::uint8_t, 16> bytes{};
    {
        std::lock_guard lock(_mutex);
        for (std::size_t i = 0; i < bytes.size(); i += 8) {
            const std::uint64_t drawn = _generator();
            for (std::size_t j = 0; j < 8; ++j)
                bytes[i + j] = static_cast<std::uint8_t>(drawn >> (8 * j));
        }
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // the RFC 4122 variant
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

bool UuidGenerator::IsUuidV4(std::string_view text) {
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == kDashes[0] || i == kDashes[1] || i == kDashes[2] || i == kDashes[3];
        if (dash ? text[i] != '-' : !IsLowerHex(text[i]))
            return false;
    }
    return text[14] == '4' &&
           (text[19] == '8' || text[19] == '9' || text[19] == 'a' || text[19] == 'b');
}

}  // namespace blush::collector
