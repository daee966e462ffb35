#pragma once

#include "framework/events/CallbackList.h"
#include "game/store/RewardedAdPurpose.h"
#include "game/store/RewardedAdResult.h"

namespace blush {

// The rewarded-ad service of this build: no ad is shown, the outcome asked for is announced at
// once. An ad network in its place keeps the contract: asked with a purpose, it raises
// RewardedShown once with the outcome.
class RewardedAdFaker {
public:
    RewardedAdFaker() = delete;

    // Logs the warning "This is a Ad Faker! Replace it before the submission!" and raises
    // RewardedShown(result, purpose) before returning.
    static void ShowRewarded(RewardedAdResult result, RewardedAdPurpose purpose);

    // Per run.
    static CallbackList<RewardedAdResult, RewardedAdPurpose>& RewardedShown();
};

}  // namespace blush
