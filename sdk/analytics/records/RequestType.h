#pragma once

#include <cstdint>

namespace blush {

// The kind of a request to the analytics service; stored and sent as its integer value.
enum class RequestType : std::int32_t {
    INIT = 0,
    SESSION = 1,
    OPEN = 2,
    PROGRESSION = 3,
    EVENT = 4,
    MONITORING = 5,
    REVENUE = 6,
    TEST = 7,
};

}  // namespace blush
