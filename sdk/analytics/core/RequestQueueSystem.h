#pragma once

#include <cstdint>
#include <deque>

#include "sdk/analytics/records/VeskRequest.h"

namespace blush {

// The SDK's send queue, per engine run: requests wait here, in the order they were added,
// until the transport takes them.
class RequestQueueSystem {
public:
    RequestQueueSystem() = delete;

    // File of the persisted queue in the persistent data folder.
    static constexpr const char* QUEUE_DATA_FILE = "VESK_REQUEST_QUEUE";
    // Capacity of the list of failed requests.
    static constexpr std::int32_t MAX_FAILED_COUNT = 100;

    // Appends to the send queue.
    static void AddToQueue(VeskRequest request);
    // The send queue, oldest first.
    static const std::deque<VeskRequest>& RequestQueue();
};

}  // namespace blush
