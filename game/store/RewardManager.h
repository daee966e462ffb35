#pragma once

#include <cstdint>

#include "framework/Singleton.h"
#include "framework/events/CallbackList.h"
#include "game/store/RewardedAdPurpose.h"
#include "game/store/RewardedAdResult.h"

namespace blush {

// Turns rewarded-ad outcomes into store actions and announces them again. It listens to
// RewardedAdFaker::RewardedShown from its creation to its destruction, so each outcome is
// handled once.
class RewardManager final : public Singleton<RewardManager> {
public:
    // (purpose, success) after each outcome; per run.
    static CallbackList<RewardedAdPurpose, bool>& OnRewardedAdResultCallback();

    // Subscribes to RewardedShown (once).
    void Init();
    // Finished or Failed grant (RandomUnlock: the store's random unlock; GetMoney: its money
    // reward); Skipped cancels a random unlock. Throws std::out_of_range for a result or a
    // purpose outside its enumeration.
    void RewardedAdResultCallback(RewardedAdResult result, RewardedAdPurpose purpose);

    void Awake() override;
    void OnDestroy() override;

private:
    std::uint64_t _subscription = 0;
};

}  // namespace blush
