#include "sdk/analytics/core/VeskStudioAnalytics.h"

#include <memory>

#include "sdk/analytics/core/Vesk.h"
#include "sdk/analytics/util/CustomData.h"

namespace blush {

bool VeskStudioAnalytics::IsInit() const { return Vesk::IsInit(); }

void VeskStudioAnalytics::Level(StudioLevelEvent event, std::optional<int> score) {
    const auto kind = static_cast<LevelEvent>(static_cast<int>(event));
    if (!score) {
        Vesk::SendProgressionData(kind);
        return;
    }
    CustomData bag;
    bag.AddObject("score", static_cast<std::int32_t>(*score));
    Vesk::SendProgressionData(kind, &bag);
}

void VeskStudioAnalytics::InstallForCurrentEngine() { StudioAnalytics::Install(std::make_unique<VeskStudioAnalytics>()); }

}  // namespace blush
