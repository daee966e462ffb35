/*
 * Keeps named integers in a vector that is searched from the front, so a lookup is a linear scan
 * and the text lists the names in the order they were first set.
 */
#include "engine/platform/PublisherParameters.h"

#include <algorithm>

namespace blush {

PublisherParameters& PublisherParameters::SetInt(std::string_view name, std::int32_t value) {
    const auto found =
        std::find_if(_entries.begin(), _entries.end(), [name](const Entry& entry) { return entry.first == name; });
    // Overwriting in place keeps each name unique: setting a to 1, b to 2 and then a to 3 gives
    // "{a: 3, b: 2}".
    if (found != _entries.end()) {
        found->second = value;
    } else {
        _entries.emplace_back(std::string(name), value);
    }
    return *this;
}

std::optional<std::int32_t> PublisherParameters::GetInt(std::string_view name) const {
    for (const Entry& entry : _entries) {
        if (entry.first == name) return entry.second;
    }
    return std::nullopt;
}

std::string PublisherParameters::ToText() const {
    std::string text = "{";
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (i > 0) text += ", ";
        text += _entries[i].first + ": " + std::to_string(_entries[i].second);
    }
    return text + "}";
}

}  // namespace blush
