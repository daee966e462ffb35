#include "game/store/RewardManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "game/flow/UIManager.h"
#include "game/store/RewardedAdFaker.h"
#include "game/store/StoreSystem.h"

namespace blush {

namespace {

struct RewardEvents {
    CallbackList<RewardedAdPurpose, bool> onRewardedAdResultCallback;
};

}  // namespace

CallbackList<RewardedAdPurpose, bool>& RewardManager::OnRewardedAdResultCallback() {
    return Engine::Current().Statics<RewardEvents>().onRewardedAdResultCallback;
}

void RewardManager::Awake() {
    Init();
}

void RewardManager::Init() {
    if (_subscription != 0) return;
    _subscription = RewardedAdFaker::RewardedShown().Add(
        [this](RewardedAdResult result, RewardedAdPurpose purpose) { RewardedAdResultCallback(result, purpose); });
}

void RewardManager::OnDestroy() {
    if (_subscription == 0) return;
    if (Engine::CurrentOrNull()) RewardedAdFaker::RewardedShown().Remove(_subscription);
    _subscription = 0;
}

void RewardManager::RewardedAdResultCallback(RewardedAdResult result, RewardedAdPurpose purpose) {
    const int resultValue = static_cast<int>(result);
    const int purposeValue = static_cast<int>(purpose);
    if (resultValue < 0 || resultValue > static_cast<int>(RewardedAdResult::Finished))
        throw std::out_of_range("result: " + std::to_string(resultValue) + " is not a RewardedAdResult");
    if (purposeValue < 0 || purposeValue > static_cast<int>(RewardedAdPurpose::ClaimX3))
        throw std::out_of_range("purpose: " + std::to_string(purposeValue) + " is not a RewardedAdPurpose");

    const bool success = result != RewardedAdResult::Skipped;
    if (purpose == RewardedAdPurpose::RandomUnlock || purpose == RewardedAdPurpose::GetMoney) {
        Ref<UIManager> ui = UIManager::Instance();
        Ref<StoreSystem> store = ui ? ui->StoreSystem() : Ref<StoreSystem>();
        // Without a store the accessor has said so already.
        if (store && purpose == RewardedAdPurpose::RandomUnlock) {
            store->InitRandomUnlock(success);
        } else if (store && success) {
            store->GiveMoneyReward(true);
        }
    }
    CallbackList<RewardedAdPurpose, bool>& announced = OnRewardedAdResultCallback();
    if (announced.HasSubscribers()) announced.Invoke(purpose, success);
}

}  // namespace blush
