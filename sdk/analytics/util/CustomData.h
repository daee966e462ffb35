#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace blush {

// An ordered bag of named values sent as a request's custom_data (see
// Utilities::BuildCustomJson). Values keep the order in which they were added.
class CustomData {
public:
    // A value: 32-bit integer, float, boolean, text, double, 64-bit integer, character, or
    // std::monostate for a text that does not exist (a null C string), which is left out of the
    // JSON text.
    using Value = std::variant<std::monostate, std::int32_t, float, bool, std::string, double, std::int64_t, char32_t>;

    // Each key may be added once; adding it again throws std::invalid_argument naming "key".
    CustomData& AddObject(std::string_view key, std::int32_t value) { return Add(key, value); }
    CustomData& AddObject(std::string_view key, float value) { return Add(key, value); }
    CustomData& AddObject(std::string_view key, bool value) { return Add(key, value); }
    CustomData& AddObject(std::string_view key, std::string value) { return Add(key, std::move(value)); }
    CustomData& AddObject(std::string_view key, std::string_view value) { return Add(key, std::string(value)); }
    // A null pointer adds a text that does not exist.
    CustomData& AddObject(std::string_view key, const char* value);
    CustomData& AddObject(std::string_view key, double value) { return Add(key, value); }
    CustomData& AddObject(std::string_view key, std::int64_t value) { return Add(key, value); }
    // A character, written as itself (UTF-8). A plain char above 0x7F is not a character by itself
    // and becomes U+FFFD.
    CustomData& AddObject(std::string_view key, char32_t value) { return Add(key, value); }
    CustomData& AddObject(std::string_view key, char value);

    const std::vector<std::pair<std::string, Value>>& Entries() const { return _entries; }
    bool Empty() const { return _entries.empty(); }
    std::size_t Size() const { return _entries.size(); }
    bool Contains(std::string_view key) const;

private:
    CustomData& Add(std::string_view key, Value value);

    std::vector<std::pair<std::string, Value>> _entries;
};

}  // namespace blush
