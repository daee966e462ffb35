/*
 * Opens a session at the current time and closes it with a rounded length.
 */
#include "sdk/analytics/records/SessionData.h"

#include "engine/core/Reflection.h"
#include "sdk/analytics/util/Utilities.h"

namespace blush {

SessionData SessionData::CreateSessionData() {
    SessionData session;
    // Set before the head is filled, because it doubles as the session id passed there.
    session.start_time = Utilities::Timestamp();
    session.CreateBaseData(session.start_time);
    return session;
}

void SessionData::AssignEndTimeAndDuration(std::int64_t endTime) {
    end_time = endTime;
    // For 12345 ms this is about 12.345, stored as 12.3.
    const float seconds = static_cast<float>(endTime - start_time) * 0.001f;
    duration = Utilities::RoundToOneDecimal(static_cast<double>(seconds));
}

void SessionData::Reflect(Fields& fields) {
    BaseData::Reflect(fields);
    fields.Field("start_time", start_time);
    fields.Field("end_time", end_time);
    fields.Field("duration", duration);
}

}  // namespace blush
