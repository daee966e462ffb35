#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace blush {

// The publisher analytics client's parameter set: integer values by name, kept in the order
// the names were first set.
class PublisherParameters {
public:
    using Entry = std::pair<std::string, std::int32_t>;

    // Sets the value of `name`; a name set again keeps its place and takes the new value.
    PublisherParameters& SetInt(std::string_view name, std::int32_t value);
    std::optional<std::int32_t> GetInt(std::string_view name) const;

    const std::vector<Entry>& Entries() const { return _entries; }
    bool Empty() const { return _entries.empty(); }
    // "{score: 85, stars: 3}"
    std::string ToText() const;

    friend bool operator==(const PublisherParameters&, const PublisherParameters&) = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace blush
