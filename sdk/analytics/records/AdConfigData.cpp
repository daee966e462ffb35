/*
 * Names the members of the ad configuration for reflection. AdConfigData holds the other two
 * records as members, so its names form the outer level and theirs the inner one.
 */
#include "sdk/analytics/records/AdConfigData.h"

#include "engine/core/Reflection.h"

namespace blush {

void InterstitialLogic::Reflect(Fields& fields) {
    fields.Field("is_first_level_on", is_first_level_on);
    fields.Field("time_interval", time_interval);
    fields.Field("level_frequency", level_frequency);
}

void NetworkId::Reflect(Fields& fields) {
    fields.Field("key", key);
    fields.Field("value", value);
}

void AdConfigData::Reflect(Fields& fields) {
    // A list of key and value records, not a map, so order is kept and a key may occur twice.
    fields.Field("network_ids", network_ids);
    fields.Field("interstitial_logic", interstitial_logic);
}

}  // namespace blush
