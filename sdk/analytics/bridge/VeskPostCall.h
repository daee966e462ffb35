#pragma once

#include <cstdint>
#include <string>

namespace blush {

// One post that the SDK handed to its native controller, with the five values of "VeskPost"
// in their order.
struct VeskPostCall {
    std::string url;
    std::string body;
    std::string gameID;
    std::int32_t tryCount = 0;
    // Milliseconds since the Unix epoch of this try.
    std::int64_t lastTryTS = 0;

    bool operator==(const VeskPostCall&) const = default;
};

}  // namespace blush
