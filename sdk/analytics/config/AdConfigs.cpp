/*
 * Keeps the parsed ad configuration in per-engine state and lays the remote settings over its
 * interstitial logic. SetAdConfigs reads those settings through RemoteConfigs::Get at the moment
 * it runs, so RemoteConfigs must be filled first. The getters return pointers into the state,
 * whose contents change with the next SetAdConfigs.
 */
#include "sdk/analytics/config/AdConfigs.h"

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "sdk/analytics/config/RemoteConfigs.h"
#include "sdk/analytics/util/RecordJson.h"

namespace blush {

namespace {

struct AdConfigState {
    CallbackList<> onLoaded;
    std::optional<AdConfigData> adConfigData;
};

AdConfigState& State() { return Engine::Current().Statics<AdConfigState>(); }

}  // namespace

CallbackList<>& AdConfigs::OnAdConfigLoaded() { return State().onLoaded; }

const AdConfigData* AdConfigs::ADConfigData() {
    const auto& data = State().adConfigData;
    return data ? &*data : nullptr;
}

const InterstitialLogic* AdConfigs::interLogic() {
    const auto& data = State().adConfigData;
    return data ? &data->interstitial_logic : nullptr;
}

const std::vector<NetworkId>* AdConfigs::NetworkIds() {
    const auto& data = State().adConfigData;
    return data ? &data->network_ids : nullptr;
}

void AdConfigs::SetAdConfigs(std::string_view adData) {
    AdConfigState& state = State();
    if (!adData.empty()) {
        // Parsed into a local, so a text that fails halfway can't damage the configuration in use.
        AdConfigData parsed;
        std::string error;
        if (FromJson(adData, parsed, error)) {
            state.adConfigData = std::move(parsed);
        } else {
            Engine::Current().Log().Warning("(Vesk) AdConfigs: ad_config is not a JSON ad configuration (" + error +
                                            "); the previous configuration is kept");
        }
    }
    const bool firstLevelOn = RemoteConfigs::Get<bool>("is_first_level_on");
    const double timeInterval = RemoteConfigs::Get<double>("time_interval");
    const std::int32_t levelFrequency = RemoteConfigs::Get<std::int32_t>("level_frequency");
    if (state.adConfigData) {
        InterstitialLogic& logic = state.adConfigData->interstitial_logic;
        // Get gives false or 0 for a missing key, so those values mean no override. The result is
        // written into the stored configuration and stays there until a new one is parsed.
        if (firstLevelOn) logic.is_first_level_on = true;
        if (timeInterval != 0.0) logic.time_interval = timeInterval;
        if (levelFrequency != 0) logic.level_frequency = levelFrequency;
    }
    // Raised last, so subscribers see the overrides applied.
    if (state.onLoaded.HasSubscribers()) state.onLoaded.Invoke();
}

}  // namespace blush
