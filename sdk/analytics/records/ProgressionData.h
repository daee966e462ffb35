#pragma once

#include <cstdint>
#include <string>

#include "sdk/analytics/records/BaseData.h"

namespace blush {

// A level start, fail, completion or quit report.
class ProgressionData final : public BaseData {
public:
    std::string type;  // "level_completed", "level_failed", "level_quit"
    std::int32_t level = 0;
    std::int32_t level_try_count = 0;
    double level_duration = 0.0;  // seconds, rounded to one decimal
    std::string custom_data;      // JSON text

    // A new record of the current session; level is the SDK player level now.
    static ProgressionData CreateProgressionData();

    void Reflect(Fields& fields);
};

}  // namespace blush
