/*
 * Fills a monitoring record with battery state, player level and session head, leaving type and
 * log_data to the caller.
 */
#include "sdk/analytics/records/MonitoringData.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "sdk/analytics/core/ProgressionTracker.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/SessionData.h"

namespace blush {

template <class T>
MonitoringData<T> MonitoringData<T>::CreateMonitoringData() {
    MonitoringData data;
    const DeviceProfile& device = Engine::Current().App().Device();
    // The cast truncates: 0.755 gives 75, and -1 gives -100.
    data.battery_level = static_cast<std::int32_t>(device.batteryLevel * 100.0f);
    data.battery_status = BatteryStatusName(device.batteryStatus);
    data.level = ProgressionTracker::GetPlayerLevel();
    data.CreateBaseData(VeskBase::CurrentSession().GetSessionID());
    return data;
}

// The body above is visible here only, so another T needs its own instantiation line.
template class MonitoringData<std::string>;

}  // namespace blush
