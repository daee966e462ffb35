#pragma once

#include <vector>

#include "sdk/analytics/records/VeskRequest.h"

namespace blush {

// The content of the queue file "VESK_REQUEST_QUEUE": the pending requests in order.
class QueueData {
public:
    std::vector<VeskRequest> queue;

    void Reflect(Fields& fields);
};

}  // namespace blush
