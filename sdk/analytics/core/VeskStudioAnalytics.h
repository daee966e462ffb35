#pragma once

#include "framework/analytics/StudioAnalytics.h"

namespace blush {

// The Vesk SDK as the game's studio analytics client: ready once the SDK is initialised; level
// reports go to Vesk::SendProgressionData, a score as the bag {"score": score}.
class VeskStudioAnalytics final : public StudioAnalytics {
public:
    bool IsInit() const override;
    void Level(StudioLevelEvent event, std::optional<int> score) override;

    // Installs it for the current engine's run.
    static void InstallForCurrentEngine();
};

}  // namespace blush
