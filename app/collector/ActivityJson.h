#pragma once

#include <string>

#include "app/collector/ActivityFigures.h"

namespace blush::collector {

// The figures as one compact JSON object (docs/collector.md, "The page", gives its shape):
// {"sessions_over_time": {"bucket_seconds", "buckets": [{"start_ms", "sessions", "seconds"}]},
//  "newest": [{"id", "endpoint", "app_id", "received_ms", "resends", "body"}]}.
std::string ActivityJson(const ActivityFigures& figures);

}  // namespace blush::collector
