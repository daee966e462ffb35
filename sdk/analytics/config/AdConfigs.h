#pragma once

#include <string_view>
#include <vector>

#include "framework/events/CallbackList.h"
#include "sdk/analytics/records/AdConfigData.h"

namespace blush {

// The ad configuration of the init response, per engine run, with the remote overrides of its
// interstitial logic applied.
class AdConfigs {
public:
    AdConfigs() = delete;

    // Raised after each SetAdConfigs, whatever its input.
    static CallbackList<>& OnAdConfigLoaded();
    // The current values; none until a well-formed configuration was set.
    static const AdConfigData* ADConfigData();
    static const InterstitialLogic* interLogic();
    static const std::vector<NetworkId>* NetworkIds();

    // Parses the JSON object text `adData` (an empty text keeps the previous configuration, a
    // malformed one keeps it with a warning), then applies the remote keys "is_first_level_on"
    // (only to switch it on), "time_interval" and "level_frequency" (when not 0) to the
    // interstitial logic when there is one, then raises OnAdConfigLoaded.
    static void SetAdConfigs(std::string_view adData);
};

}  // namespace blush
