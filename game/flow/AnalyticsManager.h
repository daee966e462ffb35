#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace blush {

class Routine;

// The one place where the game talks to analytics. Lives in the first scene and survives every
// scene load: when created it brings up the social-network SDK; before its first frame it waits
// for the analytics clients (at most 999 s, at least 2 s) and then loads the current level.
class AnalyticsManager final : public Component {
public:
    static constexpr float kMinimumWait = 2.0f;
    static constexpr float kTimeout = 999.0f;

    static void LogLevelStartEvent(int level);
    static void LogLevelFailEvent(int level, std::optional<int> score = std::nullopt);
    static void LogLevelCompleteEvent(int level, std::optional<int> score = std::nullopt);
    // Store moments; nothing is reported for them.
    static void LogStoreClickedEvent() {}
    static void LogRandomSkinUnlockEvent(const std::string& /*unlockableClusterID*/, int /*unlockPrice*/ = 0) {}
    static void LogMoneyRewardedEvent() {}

    void Awake() override;
    void Start() override;

private:
    Routine LoadLevelScene();
};

}  // namespace blush
