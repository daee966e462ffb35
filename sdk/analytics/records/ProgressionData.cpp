/*
 * Starts level reports with the current session's id and the player level; the caller still sets
 * type, try count, duration and custom_data. Reflection puts the base head first, then the
 * record's own fields.
 */
#include "sdk/analytics/records/ProgressionData.h"

#include "engine/core/Reflection.h"
#include "sdk/analytics/core/ProgressionTracker.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/SessionData.h"

namespace blush {

ProgressionData ProgressionData::CreateProgressionData() {
    ProgressionData data;
    data.level = ProgressionTracker::GetPlayerLevel();
    data.CreateBaseData(VeskBase::CurrentSession().GetSessionID());
    return data;
}

void ProgressionData::Reflect(Fields& fields) {
    BaseData::Reflect(fields);
    fields.Field("type", type);
    fields.Field("level", level);
    fields.Field("level_try_count", level_try_count);
    fields.Field("level_duration", level_duration);
    fields.Field("custom_data", custom_data);
}

}  // namespace blush
