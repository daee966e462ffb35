#pragma once

#include <cstdint>
#include <string>

#include "sdk/analytics/records/BaseData.h"

namespace blush {

// A custom event.
class EventData final : public BaseData {
public:
    std::string type;
    std::int32_t level = 0;
    std::string custom_data;  // JSON text

    // A new record of the current session; level is the SDK player level now.
    static EventData CreateEventData();

    void Reflect(Fields& fields);
};

}  // namespace blush
