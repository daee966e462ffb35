#pragma once

#include <cstdint>
#include <string>

#include "app/collector/BodyFields.h"

namespace blush::collector {

// One accepted request, as the store keeps it.
struct CollectedRequest {
    std::string endpoint;  // the request type's name: "init", "session", "open", "progression", ...
    std::string appId;     // its "x-app-id"
    std::string headers;   // JSON object text: header names in lower case, values as sent
    std::string body;
    std::int64_t receivedMs = 0;  // arrival, UTC milliseconds
    BodyFields fields;
    std::string answer;  // the answer's body
};

// A request read back from the store.
struct StoredRequest {
    std::int64_t id = 0;
    CollectedRequest request;
    std::int64_t lastReceivedMs = 0;  // the latest arrival of the same body
    std::int64_t resends = 0;         // how often the same body came again
};

}  // namespace blush::collector
