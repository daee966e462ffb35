#pragma once

#include <cstdint>

#include "sdk/analytics/records/BaseData.h"

namespace blush {

// One period of application focus. Its start_time is also the session id of every record
// created while it is the current session.
class SessionData final : public BaseData {
public:
    std::int64_t start_time = 0;  // Unix milliseconds
    std::int64_t end_time = 0;    // Unix milliseconds; 0 while open
    double duration = 0.0;        // seconds, rounded to one decimal

    // A session starting now; its head uses its own start_time as session id.
    static SessionData CreateSessionData();

    std::int64_t GetSessionID() const { return start_time; }
    // Closes the session: end_time, and duration = (end - start) as a float times 0.001 in
    // single precision, rounded to one decimal half to even.
    void AssignEndTimeAndDuration(std::int64_t endTime);

    void Reflect(Fields& fields);
};

}  // namespace blush
