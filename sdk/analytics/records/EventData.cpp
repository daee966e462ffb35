/*
 * Makes custom-event records stamped with the current session's id and the player level, leaving
 * type and custom_data to the caller; when reflected, the base head's fields come before the
 * event's own.
 */
#include "sdk/analytics/records/EventData.h"

#include "engine/core/Reflection.h"
#include "sdk/analytics/core/ProgressionTracker.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/SessionData.h"

namespace blush {

EventData EventData::CreateEventData() {
    EventData data;
    data.level = ProgressionTracker::GetPlayerLevel();
    data.CreateBaseData(VeskBase::CurrentSession().GetSessionID());
    return data;
}

void EventData::Reflect(Fields& fields) {
    BaseData::Reflect(fields);
    fields.Field("type", type);
    fields.Field("level", level);
    fields.Field("custom_data", custom_data);
}

}  // namespace blush
