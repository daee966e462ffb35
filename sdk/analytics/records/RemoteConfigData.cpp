/*
 * Gives one remote setting its two JSON members, key and value.
 */
#include "sdk/analytics/records/RemoteConfigData.h"

#include "engine/core/Reflection.h"

namespace blush {

void RemoteConfigData::Reflect(Fields& fields) {
    fields.Field("key", key);
    fields.Field("value", value);
}

}  // namespace blush
