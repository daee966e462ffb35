#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Reflection.h"
#include "sdk/analytics/records/BaseData.h"

namespace blush {

// A monitoring report (errors, frame rates, the ad SDK) with the device's battery state. The SDK
// uses only T = std::string: log_data then holds JSON text.
template <class T>
class MonitoringData final : public BaseData {
public:
    std::string type;
    std::int32_t battery_level = 0;   // charge in percent, truncated; -100 when unknown
    std::string battery_status;       // "Unknown", "Charging", "Discharging", "NotCharging", "Full"
    std::string lowPowerModeEnabled;  // never filled: sent as ""
    std::int32_t level = 0;
    T log_data{};

    // A new record of the current session with the battery state and the SDK player level now.
    static MonitoringData CreateMonitoringData();

    void Reflect(Fields& fields) {
        BaseData::Reflect(fields);
        fields.Field("type", type);
        fields.Field("battery_level", battery_level);
        fields.Field("battery_status", battery_status);
        fields.Field("lowPowerModeEnabled", lowPowerModeEnabled);
        fields.Field("level", level);
        fields.Field("log_data", log_data);
    }
};

extern template class MonitoringData<std::string>;

}  // namespace blush
