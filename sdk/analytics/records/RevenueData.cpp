/*
 * Prepares a revenue record with the current session's id and player level, leaving type and
 * custom_data unset for the caller; the base head is reflected ahead of its own fields.
 */
#include "sdk/analytics/records/RevenueData.h"

#include "engine/core/Reflection.h"
#include "sdk/analytics/core/ProgressionTracker.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/SessionData.h"

namespace blush {

RevenueData RevenueData::CreateRevenueData() {
    RevenueData data;
    data.level = ProgressionTracker::GetPlayerLevel();
    data.CreateBaseData(VeskBase::CurrentSession().GetSessionID());
    return data;
}

void RevenueData::Reflect(Fields& fields) {
    BaseData::Reflect(fields);
    fields.Field("type", type);
    fields.Field("level", level);
    fields.Field("custom_data", custom_data);
}

}  // namespace blush
