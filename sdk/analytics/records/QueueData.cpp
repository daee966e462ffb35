/*
 * Stores and restores the pending requests as one list, "queue".
 */
#include "sdk/analytics/records/QueueData.h"

#include "engine/core/Reflection.h"

namespace blush {

void QueueData::Reflect(Fields& fields) { fields.Field("queue", queue); }

}  // namespace blush
