#include "app/host/AutoplayStore.h"

#include <fmt/format.h>

#include <map>
#include <ostream>

#include "app/host/AutoplayFinger.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/store/CurrencyUI.h"
#include "game/store/GameEconomy.h"
#include "game/store/ShopButton.h"
#include "game/store/StoreSystem.h"
#include "game/store/Unlockable.h"
#include "game/store/UnlockableCluster.h"

namespace blush {

namespace {

bool Shown(const Button* button) {
    return button && button->gameObject().ActiveInHierarchy();
}

// The id of each tab's selected item.
std::map<std::string, std::string> Selections(const StoreSystem& store) {
    std::map<std::string, std::string> selected;
    for (const Ref<UnlockableCluster>& tab : store.unlockableClusters) {
        if (!tab) continue;
        for (const Ref<Unlockable>& item : tab->Unlockables()) {
            if (item && item->status == ContentStatus::Selected) selected[tab->id] = item->id;
        }
    }
    return selected;
}

}  // namespace

AutoplayStore::AutoplayStore(Engine& engine, AutoplayFinger& finger, std::ostream& out)
    : _engine(engine), _finger(finger), _out(out), _level(engine) {}

bool AutoplayStore::Tap(GameObject& object, const std::string& what) {
    const std::optional<Rect> rect = _level.OnScreen(object);
    if (!rect) {
        _finger.Fail(what + " does not show on screen");
        return false;
    }
    return _finger.Tap(rect->Center());
}

bool AutoplayStore::Visit(int level) {
    const std::string where = fmt::format("level {} store", level);
    ShopButton* shop = nullptr;
    if (!_finger.WaitUntil(
            [&] {
                shop = _engine.FindObjectOfType<ShopButton>();
                return shop != nullptr;
            },
            kLoadLimit, where + ": no shop button on the next level's start screen"))
        return false;
    StoreSystem* store = _engine.FindObjectOfType<StoreSystem>(true);
    if (!store) return true;
    if (!Tap(shop->gameObject(), "the shop button") ||
        !_finger.WaitUntil([&] { return store->gameObject().ActiveInHierarchy(); }, kOpenLimit,
                           where + ": tapping the shop button did not open the store"))
        return false;

    const CurrencyUI* counter = _engine.FindObjectOfType<CurrencyUI>(true);
    if (Shown(store->getRewardedMoneyButton.Get())) {
        if (!Tap(store->getRewardedMoneyButton->gameObject(), "the get-money button") ||
            !_finger.WaitUntil([&] { return !counter || !counter->isMoneyCounting; }, kRewardLimit,
                               where + ": the reward's count did not end"))
            return false;
    }
    _out << fmt::format("{} balance {}\n", where, GameEconomy::PlayerMoney()) << std::flush;

    for (const Ref<UnlockableCluster>& tab : store->unlockableClusters) {
        if (!tab || tab->type != UnlockableClusterType::OnlyWithCurrency || tab->status == ContentStatus::Locked) continue;
        if (!tab->IsOn()) {
            if (!tab->button || !Tap(tab->button->gameObject(), "the tab " + tab->id) ||
                !_finger.WaitUntil([&] { return tab && tab->IsOn(); }, kOpenLimit, where + ": the tab " + tab->id + " did not open"))
                return false;
        }
        Button* purchase = store->randomPurchaseUnlockButton.Get();
        while (Shown(purchase) && purchase->interactable && GameEconomy::HasPlayerEnoughMoney(store->unlockPrice)) {
            const std::map<std::string, std::string> before = Selections(*store);
            if (!Tap(purchase->gameObject(), "the unlock button") ||
                !_finger.WaitUntil([&] { return !store->IsUnlocking(); }, kUnlockLimit, where + ": the random unlock did not end") ||
                !_finger.Frames(1))
                return false;
            const std::map<std::string, std::string> after = Selections(*store);
            const auto won = after.find(tab->id);
            const bool changed = won != after.end() && (!before.count(tab->id) || before.at(tab->id) != won->second);
            _out << fmt::format("{} unlocked {} in {}, balance {}\n", where, changed ? won->second : std::string("nothing"),
                                tab->id, GameEconomy::PlayerMoney())
                 << std::flush;
            if (!changed) break;
        }
    }
    if (!store->backButton || !Tap(store->backButton->gameObject(), "the back button")) return false;
    return _finger.WaitUntil([&] { return !store->gameObject().ActiveInHierarchy(); }, kOpenLimit,
                             where + ": the back button did not close the store");
}

}  // namespace blush
