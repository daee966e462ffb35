#include "game/store/StoreSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/paint/PointerPainter.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/haptics/HapticManager.h"
#include "framework/input/PointerDispatcher.h"
#include "framework/util/EnumerableExtensions.h"
#include "framework/util/Helper.h"
#include "game/flow/AnalyticsManager.h"
#include "game/flow/UIManager.h"
#include "game/makeup/hints/ParticleManager.h"
#include "game/makeup/painting/InstantiateColor.h"
#include "game/makeup/pots/DetectColorManager.h"
#include "game/store/Content3DRenderSystem.h"
#include "game/store/CurrencyUI.h"
#include "game/store/GameEconomy.h"
#include "game/store/RewardedAdFaker.h"
#include "game/store/Unlockable.h"
#include "game/store/UnlockableCluster.h"

namespace blush {

namespace {

constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.3f;
constexpr float kSweepBudget = 2.0f;
constexpr float kSweepStep = 0.2f;
constexpr const char* kFreeClusterId = "Cluster_1";

void SetShown(Button* button, bool shown, bool interactable) {
    if (!button) return;
    button->interactable = interactable;
    button->gameObject().SetActive(shown);
}

Tween Pulse(Unlockable& item) {
    Transform* shown = &item.transform();
    return DOScale(*shown, kPulseScale, kPulseSeconds).SetEase(Ease::OutBounce);
}

// Debits through the counter when there is one, so the player sees it count down.
void Debit(int amount) {
    Ref<UIManager> ui = UIManager::Instance();
    Ref<CurrencyUI> counter = ui ? ui->CurrencyUI() : Ref<CurrencyUI>();
    if (counter) {
        counter->SpendMoney(amount, true);
    } else {
        GameEconomy::AdjustPlayerMoney(-static_cast<std::int64_t>(amount));
    }
}

}  // namespace

Content3DRenderSystem* StoreSystem::PreviewRoot() {
    if (!content3DRenderSystem) content3DRenderSystem = Engine::Current().FindObjectOfType<Content3DRenderSystem>(true);
    return content3DRenderSystem.Get();
}

void StoreSystem::Init() {
    PreviewRoot();
    for (const Ref<UnlockableCluster>& tab : unlockableClusters) {
        if (tab) tab->CheckReferenceAssignments();
    }
    if (_buttonsWired) return;
    _buttonsWired = true;
    if (getRewardedMoneyButton) {
        getRewardedMoneyButton->onClick.AddListener([this] {
            Helper::Log("RW +$" + std::to_string(playerMoneyRewardAmount));
            RewardedAdFaker::ShowRewarded(RewardedAdResult::Finished, RewardedAdPurpose::GetMoney);
        });
    }
    if (backButton) backButton->onClick.AddListener([this] { Hide(); });
}

void StoreSystem::InitStore(int tabIndex) {
    AnalyticsManager::LogStoreClickedEvent();
    gameObject().SetActive(true);
    InitTab(tabIndex);
}

void StoreSystem::HideUnlockButtons() {
    for (Button* button : {randomRewardedUnlockButton.Get(), randomPurchaseUnlockButton.Get()}) {
        if (!button) continue;
        button->onClick.RemoveAllListeners();
        SetShown(button, false, false);
    }
}

void StoreSystem::InitTab(int index) {
    HideUnlockButtons();
    for (std::size_t i = 0; i < unlockableClusters.size(); ++i) {
        UnlockableCluster* tab = unlockableClusters[i].Get();
        if (!tab) continue;
        if (static_cast<int>(i) != index) {
            tab->Hide();
            continue;
        }
        currentCluster = tab;
        tab->Init();
        if (GetClusterLockedCount(*tab) > 0) {
            switch (tab->type) {
                case UnlockableClusterType::OnlyWithRewarded:
                    if (randomRewardedUnlockButton) {
                        randomRewardedUnlockButton->onClick.AddListener([] {
                            RewardedAdFaker::ShowRewarded(RewardedAdResult::Finished, RewardedAdPurpose::RandomUnlock);
                            Helper::Log("RND RW Unlock");
                        });
                        SetShown(randomRewardedUnlockButton.Get(), true, true);
                    }
                    break;
                case UnlockableClusterType::None:
                    break;
                case UnlockableClusterType::OnlyWithCurrency:
                    if (randomPurchaseUnlockButton) {
                        const bool canPay = GameEconomy::HasPlayerEnoughMoney(unlockPrice);
                        if (canPay) {
                            randomPurchaseUnlockButton->onClick.AddListener([this] {
                                if (!OpenTab() || GetClusterLockedCount(*OpenTab()) == 0) {
                                    CancelRandomUnlock();
                                    return;
                                }
                                Debit(unlockPrice);
                                InitRandomUnlock(true);
                                Helper::Log("RND PURCHASE Unlock");
                            });
                        }
                        SetShown(randomPurchaseUnlockButton.Get(), true, canPay);
                    }
                    break;
            }
        }
        tab->Show();
    }
    Show();
}

void StoreSystem::Show() {
    if (_moneySubscription == 0) {
        _moneySubscription = GameEconomy::OnPlayerMoneyUpdate().Add([this](int, bool) { OnMoneyUpdate(); });
    }
    if (Content3DRenderSystem* preview = PreviewRoot()) preview->Init();
    PauseLevelTouches();
}

void StoreSystem::PauseLevelTouches() {
    // Tab changes show the store again: the level's handlers are switched off already.
    if (!_pausedTouchHandlers.empty()) return;
    Engine& engine = Engine::Current();
    const auto pause = [this](auto handlers) {
        for (Component* handler : handlers) {
            if (!handler->Enabled()) continue;
            handler->SetEnabled(false);
            _pausedTouchHandlers.emplace_back(handler);
        }
    };
    pause(engine.FindObjectsOfType<PointerDispatcher>());
    pause(engine.FindObjectsOfType<PointerPainter>());
    pause(engine.FindObjectsOfType<InstantiateColor>());
    pause(engine.FindObjectsOfType<ParticleManager>());
    pause(engine.FindObjectsOfType<DetectColorManager>());
}

void StoreSystem::ResumeLevelTouches() {
    for (const Ref<Component>& handler : _pausedTouchHandlers) {
        if (handler) handler->SetEnabled(true);
    }
    _pausedTouchHandlers.clear();
}

void StoreSystem::Hide() {
    gameObject().SetActive(false);
    Unsubscribe();
    if (Content3DRenderSystem* preview = PreviewRoot()) preview->Hide();
    ResumeLevelTouches();
    if (_unlocking) {
        // Deactivating the panel stopped the sweep; the store is usable when it opens again.
        _unlocking = false;
        SetTouchable(true);
    }
}

void StoreSystem::Unsubscribe() {
    if (_moneySubscription == 0) return;
    if (Engine::CurrentOrNull()) GameEconomy::OnPlayerMoneyUpdate().Remove(_moneySubscription);
    _moneySubscription = 0;
}

void StoreSystem::OnDestroy() {
    Unsubscribe();
}

void StoreSystem::OnMoneyUpdate() {
    UnlockableCluster* tab = nullptr;
    for (const Ref<UnlockableCluster>& candidate : unlockableClusters) {
        if (candidate && candidate->IsOn() && candidate->type != UnlockableClusterType::OnlyWithRewarded) {
            tab = candidate.Get();
            break;
        }
    }
    if (!tab || !randomPurchaseUnlockButton) return;
    randomPurchaseUnlockButton->onClick.RemoveAllListeners();
    if (GameEconomy::HasPlayerEnoughMoney(unlockPrice)) {
        Helper::Log("PlayerHasEnoughMoney");
        randomPurchaseUnlockButton->onClick.AddListener([this] {
            if (!OpenTab() || GetClusterLockedCount(*OpenTab()) == 0) {
                CancelRandomUnlock();
                return;
            }
            InitRandomUnlock(true);
            Debit(unlockPrice);
            Helper::Log("RND PURCHASE Unlock");
        });
        randomPurchaseUnlockButton->interactable = true;
    } else {
        randomPurchaseUnlockButton->interactable = false;
    }
}

void StoreSystem::SetTouchable(bool touchable) {
    if (canvasGroup) canvasGroup->blocksRaycasts = touchable;
}

void StoreSystem::CancelRandomUnlock() {
    HideUnlockButtons();
    SetTouchable(true);
}

UnlockableCluster* StoreSystem::OpenTab() const {
    for (const Ref<UnlockableCluster>& tab : unlockableClusters) {
        if (tab && tab->IsOn()) return tab.Get();
    }
    return nullptr;
}

void StoreSystem::InitRandomUnlock(bool isSuccess) {
    if (_unlocking) {
        Helper::Log("A random unlock is already running");
        return;
    }
    SetTouchable(false);
    if (!isSuccess) {
        CancelRandomUnlock();
        return;
    }
    UnlockableCluster* tab = OpenTab();
    std::vector<Unlockable*> locked;
    if (tab) {
        for (const Ref<Unlockable>& item : tab->Unlockables()) {
            if (item && item->status == ContentStatus::Locked) locked.push_back(item.Get());
        }
    }
    if (locked.empty()) {
        Helper::Log("Nothing to be unlocked in the open tab");
        CancelRandomUnlock();
        return;
    }
    if (locked.size() == 1) {
        AnalyticsManager::LogRandomSkinUnlockEvent(tab->id, tab->id == kFreeClusterId ? 0 : unlockPrice);
        _unlocking = true;
        Ref<Unlockable> prize = locked.front();
        Pulse(*prize).OnComplete([this, prize] {
            _unlocking = false;
            if (prize) {
                prize->transform().SetLocalScale(Vector3{1.0f, 1.0f, 1.0f});
                prize->Select();
            }
            HideUnlockButtons();
            SetTouchable(true);
        });
        return;
    }
    _unlocking = true;
    StartCoroutine(RandomUnlock());
}

Routine StoreSystem::RandomUnlock() {
    co_await NextFrame{};
    float remaining = kSweepBudget;
    std::vector<Ref<Unlockable>> order = currentCluster ? currentCluster->Unlockables() : std::vector<Ref<Unlockable>>{};
    EnumerableExtensions::Shuffle(order);
    Ref<Unlockable> chosen;
    do {
        for (const Ref<Unlockable>& item : order) {
            if (!item || item->status != ContentStatus::Locked) continue;
            HapticManager::Haptic(HapticType::LightImpact);
            chosen = item;
            Ref<Unlockable> pulsed = item;
            Pulse(*item).OnComplete([pulsed] {
                if (pulsed) pulsed->transform().SetLocalScale(Vector3{1.0f, 1.0f, 1.0f});
            });
            co_await WaitForSecondsRealtime{kSweepStep};
            remaining -= kSweepStep;
        }
        co_await NextFrame{};
    } while (remaining > 0.0f && chosen);
    if (chosen) chosen->Select();
    _unlocking = false;
    SetTouchable(true);
    co_await NextFrame{};
}

void StoreSystem::GiveMoneyReward(bool isSuccess) {
    if (!isSuccess) return;
    AnalyticsManager::LogMoneyRewardedEvent();
    Ref<UIManager> ui = UIManager::Instance();
    Ref<CurrencyUI> counter = ui ? ui->CurrencyUI() : Ref<CurrencyUI>();
    if (counter) {
        counter->AddMoney(playerMoneyRewardAmount);
    } else {
        GameEconomy::AdjustPlayerMoney(playerMoneyRewardAmount);
    }
}

Unlockable* StoreSystem::GetRandomLockedItem(const std::vector<std::string>& excludedClusterIds) {
    std::vector<UnlockableCluster*> eligible;
    for (const Ref<UnlockableCluster>& tab : unlockableClusters) {
        if (!tab || tab->status == ContentStatus::Locked || GetClusterLockedCount(*tab) == 0) continue;
        if (std::find(excludedClusterIds.begin(), excludedClusterIds.end(), tab->id) != excludedClusterIds.end()) continue;
        eligible.push_back(tab.Get());
    }
    if (eligible.empty()) {
        Helper::Log("Nothing to be unlocked. Give the player MONEY");
        return nullptr;
    }
    EnumerableExtensions::Shuffle(eligible);
    std::vector<Ref<Unlockable>> items = eligible.front()->Unlockables();
    EnumerableExtensions::Shuffle(items);
    for (const Ref<Unlockable>& item : items) {
        if (item && item->status == ContentStatus::Locked) return item.Get();
    }
    return nullptr;
}

GameObject* StoreSystem::UnlockSingleItemRandomly(const std::vector<std::string>& excludedClusterIds) {
    Unlockable* item = GetRandomLockedItem(excludedClusterIds);
    if (!item) return nullptr;
    item->Select();
    return item->previewObject.Get();
}

void StoreSystem::UnlockSingleItem(const std::string& clusterId, int objectID) {
    UnlockableCluster* tab = nullptr;
    for (const Ref<UnlockableCluster>& candidate : unlockableClusters) {
        if (candidate && candidate->id == clusterId) tab = candidate.Get();
    }
    if (!tab) {
        Helper::Log("Wrong Cluster ID, Item Not Unlocked");
        return;
    }
    const std::vector<Ref<Unlockable>>& items = tab->Unlockables();
    if (objectID < 0 || objectID >= static_cast<int>(items.size()) || !items[static_cast<std::size_t>(objectID)]) {
        Helper::LogWarning("Wrong item index", objectID, "for", clusterId);
        return;
    }
    Unlockable& item = *items[static_cast<std::size_t>(objectID)];
    if (item.status == ContentStatus::Unlocked) {
        Helper::Log("Object already Opened");
        return;
    }
    item.Select();
}

void StoreSystem::UnlockCluster(const std::string& clusterId) {
    for (const Ref<UnlockableCluster>& tab : unlockableClusters) {
        if (tab && tab->id == clusterId) {
            tab->UnlockCluster();
            return;
        }
    }
}

int StoreSystem::GetAllLockedItemCount() const {
    int count = 0;
    for (const Ref<UnlockableCluster>& tab : unlockableClusters) {
        if (tab && tab->status == ContentStatus::Unlocked) count += GetClusterLockedCount(*tab);
    }
    return count;
}

GameObject* StoreSystem::GetSelectedUnlockable(const std::string& clusterId) const {
    for (const Ref<UnlockableCluster>& tab : unlockableClusters) {
        if (!tab || tab->id != clusterId) continue;
        for (const Ref<Unlockable>& item : tab->Unlockables()) {
            if (item && item->status == ContentStatus::Selected) return item->previewObject.Get();
        }
    }
    return nullptr;
}

int StoreSystem::GetClusterLockedCountById(const std::string& clusterId) const {
    int count = 0;
    for (const Ref<UnlockableCluster>& tab : unlockableClusters) {
        if (tab && tab->id == clusterId) count += GetClusterLockedCount(*tab);
    }
    return count;
}

int StoreSystem::GetClusterLockedCount(const UnlockableCluster& cluster) {
    return cluster.LockedCount();
}

int StoreSystem::TabIndexOf(const UnlockableCluster* cluster) const {
    for (std::size_t i = 0; i < unlockableClusters.size(); ++i) {
        if (unlockableClusters[i].Get() == cluster) return static_cast<int>(i);
    }
    return -1;
}

void StoreSystem::Reflect(Fields& fields) {
    fields.Field("content3DRenderSystem", content3DRenderSystem);
    fields.Field("unlockPrice", unlockPrice);
    fields.Field("randomRewardedUnlockButton", randomRewardedUnlockButton);
    fields.Field("randomPurchaseUnlockButton", randomPurchaseUnlockButton);
    fields.Field("getRewardedMoneyButton", getRewardedMoneyButton);
    fields.Field("playerMoneyRewardAmount", playerMoneyRewardAmount);
    fields.Field("backButton", backButton);
    fields.Field("canvasGroup", canvasGroup);
    fields.Field("unlockableClusters", unlockableClusters);
    fields.Method("Hide", [this](const MessageArg&) { Hide(); });
    fields.Method("InitStore", [this](const MessageArg&) { InitStore(0); });
}

}  // namespace blush
