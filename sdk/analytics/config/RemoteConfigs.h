#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/events/CallbackList.h"
#include "sdk/analytics/records/RemoteConfigData.h"

namespace blush {

// The remote key/value settings of the init response, per engine run, with typed lookups.
class RemoteConfigs {
public:
    RemoteConfigs() = delete;

    // Raised after each SetRemoteConfigs, whatever its input.
    static CallbackList<>& OnRemoteConfigLoaded();
    // The current settings; none until the first non-empty, well-formed set.
    static const std::vector<RemoteConfigData>* remoteConfigData();

    // Replaces the settings with the elements of the JSON array text `rcData`. An empty text
    // keeps them; a malformed one keeps them with a warning. Then raises OnRemoteConfigLoaded.
    static void SetRemoteConfigs(std::string_view rcData);

    // The value of the first entry whose key is `key` (case-sensitive), converted to T: bool
    // ("true"/"false" in any case), std::int32_t or double (decimal text with '.', whatever the
    // locale), or std::string (as it is). The type's default (false, 0, 0.0, empty) when nothing
    // is loaded, no entry matches, or the text does not convert (then with a warning).
    template <class T>
    static T Get(std::string_view key);
};

template <>
bool RemoteConfigs::Get<bool>(std::string_view key);
template <>
std::int32_t RemoteConfigs::Get<std::int32_t>(std::string_view key);
template <>
double RemoteConfigs::Get<double>(std::string_view key);
template <>
std::string RemoteConfigs::Get<std::string>(std::string_view key);

}  // namespace blush
