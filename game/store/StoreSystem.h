#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Button;
class CanvasGroup;
class Content3DRenderSystem;
class GameObject;
class Routine;
class Unlockable;
class UnlockableCluster;

// The store panel: opens a tab and offers the unlock its type allows (a rewarded ad, or
// `unlockPrice` from the wallet), runs the random unlock with its highlight sweep, keeps the
// purchase button in step with the balance while shown, grants `playerMoneyRewardAmount`
// after a rewarded ad, and offers programmatic unlocks and counts. Every unlock picks a random
// Locked item of the open tab.
class StoreSystem final : public Component {
public:
    Ref<Content3DRenderSystem> content3DRenderSystem;
    int unlockPrice = 500;
    Ref<Button> randomRewardedUnlockButton;
    Ref<Button> randomPurchaseUnlockButton;
    Ref<Button> getRewardedMoneyButton;
    int playerMoneyRewardAmount = 1000;
    Ref<Button> backButton;
    Ref<CanvasGroup> canvasGroup;
    Ref<UnlockableCluster> currentCluster;
    std::vector<Ref<UnlockableCluster>> unlockableClusters;

    // Wires every tab; the first time, also the get-money and back buttons.
    void Init();
    // Reports the opening, activates the panel and opens tab `tabIndex`.
    void InitStore(int tabIndex = 0);
    // Opens tab `index`, closes the others, offers its unlock, then Show().
    void InitTab(int index);
    // Listens to the wallet (once, however often it is called) and shows the preview rig.
    void Show();
    // Deactivates the panel, stops listening to the wallet, hides the preview rig.
    void Hide();
    // Runs a random unlock on the open tab, or cancels one (`isSuccess` false, or no Locked
    // item in the open tab): cancelling hides both unlock buttons until the next InitTab and
    // restores input.
    void InitRandomUnlock(bool isSuccess);
    // On success credits `playerMoneyRewardAmount` (a grouped credit).
    void GiveMoneyReward(bool isSuccess);

    // A random Locked item of a random tab that has one, is not Locked itself and is not
    // excluded; none (logged) when there is no such tab.
    Unlockable* GetRandomLockedItem(const std::vector<std::string>& excludedClusterIds);
    // The same pick, selected; its preview object, or none.
    GameObject* UnlockSingleItemRandomly(const std::vector<std::string>& excludedClusterIds);
    // Selects item `objectID` of the last tab with that id (logged when there is none, or when
    // the item is already Unlocked or the index is outside the tab).
    void UnlockSingleItem(const std::string& clusterId, int objectID);
    void UnlockCluster(const std::string& clusterId);
    // Locked items over the tabs whose status is exactly Unlocked (not the open one).
    int GetAllLockedItemCount() const;
    GameObject* GetSelectedUnlockable(const std::string& clusterId) const;
    int GetClusterLockedCountById(const std::string& clusterId) const;
    static int GetClusterLockedCount(const UnlockableCluster& cluster);

    // content3DRenderSystem; when the scene leaves it unset (a preview rig of its own prefab),
    // the first one in the scene, kept.
    Content3DRenderSystem* PreviewRoot();
    // The tab's index in unlockableClusters, or -1.
    int TabIndexOf(const UnlockableCluster* cluster) const;
    // Whether the store's money handler listens to the wallet now.
    bool ListensToMoney() const { return _moneySubscription != 0; }
    // Whether a random unlock is animating (input is off meanwhile).
    bool IsUnlocking() const { return _unlocking; }

    void OnDestroy() override;
    // The fields above but currentCluster; methods "Hide", "InitStore".
    void Reflect(Fields& fields) override;

private:
    void OnMoneyUpdate();
    void CancelRandomUnlock();
    void HideUnlockButtons();
    void SetTouchable(bool touchable);
    UnlockableCluster* OpenTab() const;
    Routine RandomUnlock();
    void Unsubscribe();
    // The level's touch handlers (pot taps, painting, paint puffs, colour detection) read the
    // pointer whatever UI is over it; they are off while the store covers the screen.
    void PauseLevelTouches();
    void ResumeLevelTouches();

    std::vector<Ref<Component>> _pausedTouchHandlers;
    std::uint64_t _moneySubscription = 0;
    bool _buttonsWired = false;
    bool _unlocking = false;
};

}  // namespace blush
