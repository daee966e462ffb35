#include "game/store/RewardedAdFaker.h"

#include "engine/core/Engine.h"

namespace blush {

namespace {

struct FakerEvents {
    CallbackList<RewardedAdResult, RewardedAdPurpose> rewardedShown;
};

}  // namespace

void RewardedAdFaker::ShowRewarded(RewardedAdResult result, RewardedAdPurpose purpose) {
    Engine::Current().Log().Warning("This is a Ad Faker! Replace it before the submission!");
    CallbackList<RewardedAdResult, RewardedAdPurpose>& shown = RewardedShown();
    if (shown.HasSubscribers()) shown.Invoke(result, purpose);
}

CallbackList<RewardedAdResult, RewardedAdPurpose>& RewardedAdFaker::RewardedShown() {
    return Engine::Current().Statics<FakerEvents>().rewardedShown;
}

}  // namespace blush
