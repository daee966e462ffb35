#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/analytics/records/RequestType.h"
#include "sdk/analytics/util/RecordJson.h"

namespace blush {

// The envelope of one request: queued, kept in the queue file and handed to the transport.
class VeskRequest {
public:
    std::string url;  // the endpoint of requestType under the service base address
    std::string data;  // the body: the record's JSON text, made once at creation
    std::int32_t tryCount = 0;
    std::int64_t lastTryTS = 0;  // Unix milliseconds of the last attempt
    std::string userId;          // the body's user_id; an empty one makes the sender drop it
    RequestType requestType = RequestType::INIT;

    VeskRequest() = default;
    // Serialises `record` into data and copies its user_id; the record is not kept.
    template <class Record>
    VeskRequest(RequestType type, const Record& record)
        : url(GetRequestUrl(type)), data(ToJson(record)), userId(record.user_id), requestType(type) {}

    // Sets url again from requestType (after reading the queue file back).
    void ReCreateUrl();

    // The service base address followed by the type's path ("/dev/v1/init", ...); empty for TEST
    // and for values outside the table.
    static std::string GetRequestUrl(RequestType type);
    // The path of a type's endpoint; empty for TEST and for values outside the table.
    static std::string_view EndpointPath(RequestType type);
    // INIT, SESSION, OPEN, PROGRESSION, EVENT, MONITORING, REVENUE by name in any letter case;
    // OPEN for every other name.
    static RequestType GetTypeWithName(std::string_view name);

    void Reflect(Fields& fields);
};

}  // namespace blush
