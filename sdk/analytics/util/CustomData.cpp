/*
 * Collects named values in insertion order, with every addition passing through one duplicate
 * check.
 */
#include "sdk/analytics/util/CustomData.h"

#include <algorithm>
#include <stdexcept>

namespace blush {

CustomData& CustomData::AddObject(std::string_view key, const char* value) {
    // The explicit monostate keeps a null pointer away from std::string, whose constructor must
    // not get one.
    if (value == nullptr) return Add(key, std::monostate{});
    return Add(key, std::string(value));
}

CustomData& CustomData::AddObject(std::string_view key, char value) {
    const auto byte = static_cast<unsigned char>(value);
    return Add(key, byte < 0x80 ? static_cast<char32_t>(byte) : U'\uFFFD');
}

bool CustomData::Contains(std::string_view key) const {
    return std::any_of(_entries.begin(), _entries.end(), [key](const auto& entry) { return entry.first == key; });
}

CustomData& CustomData::Add(std::string_view key, Value value) {
    // A linear search; the throw comes before the insertion, leaving the existing entries
    // unchanged.
    if (Contains(key)) {
        throw std::invalid_argument("key: \"" + std::string(key) + "\" is already in the custom data");
    }
    _entries.emplace_back(std::string(key), std::move(value));
    return *this;
}

}  // namespace blush
