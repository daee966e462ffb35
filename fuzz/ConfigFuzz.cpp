#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "sdk/analytics/config/AdConfigs.h"
#include "sdk/analytics/config/RemoteConfigs.h"

namespace blush::fuzz {

namespace {

void LookUp(std::string_view key) {
    RemoteConfigs::Get<bool>(key);
    RemoteConfigs::Get<std::int32_t>(key);
    RemoteConfigs::Get<double>(key);
    RemoteConfigs::Get<std::string>(key);
}

}  // namespace

int FuzzConfig(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    const std::size_t split = text.find('\0');
    const std::string_view remote = split == std::string_view::npos ? text : text.substr(0, split);
    const std::string_view ad = split == std::string_view::npos ? text : text.substr(split + 1);

    Engine engine(QuietEngineOptions());
    RemoteConfigs::SetRemoteConfigs(remote);
    AdConfigs::SetAdConfigs(ad);
    for (const char* key : {"is_first_level_on", "time_interval", "level_frequency"}) LookUp(key);
    if (const auto* settings = RemoteConfigs::remoteConfigData()) {
        for (const RemoteConfigData& entry : *settings) LookUp(entry.key);
    }
    return 0;
}

}  // namespace blush::fuzz

#ifdef BLUSH_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return blush::fuzz::FuzzConfig(data, size);
}
#endif
