#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Button.h"
#include "framework/input/PointerDispatcher.h"
#include "game/flow/UIManager.h"
#include "game/store/GameEconomy.h"
#include "game/store/RewardManager.h"
#include "game/store/RewardedAdFaker.h"
#include "game/store/ShopButton.h"
#include "game/store/StoreSystem.h"
#include "game/store/WarningIcon.h"
#include "tests/game/store/StoreFixture.h"

namespace blush {
namespace {

using test::store::kMoneyReward;
using test::store::kUnlockPrice;
using test::store::StoreScene;
using test::store::TabSpec;
using test::store::TabWithLocked;

int LightImpacts() {
    const std::vector<std::string> played = Haptics::PlayedTypes();
    return static_cast<int>(std::count(played.begin(), played.end(), "LightImpact"));
}

// The items of tab 1 that are Selected now.
std::vector<int> SelectedItems(StoreScene& scene) {
    std::vector<int> selected;
    const auto& items = scene.Tab(1).Unlockables();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->status == ContentStatus::Selected) selected.push_back(static_cast<int>(i) + 1);
    }
    return selected;
}

class RandomUnlockSweep : public ::testing::TestWithParam<int> {};

TEST_P(RandomUnlockSweep, HighlightsEveryLockedItemInWholePassesThenSelectsOneOfThem) {
    const int locked = GetParam();
    StoreScene scene({TabWithLocked(locked)});
    scene.Load();
    scene.Store().InitStore(0);
    scene.Frames(2);
    Haptics::ClearRequests();

    scene.Store().InitRandomUnlock(true);
    EXPECT_FALSE(scene.Touchable()) << "the store ignores touches while it sweeps";
    scene.Seconds(5.0);

    // One highlight per locked item per pass, ceil(10 / L) passes; then the selection's own.
    const int passes = locked == 1 ? 0 : (10 + locked - 1) / locked;
    EXPECT_EQ(LightImpacts(), passes * locked + 1);
    const std::vector<int> selected = SelectedItems(scene);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_GE(selected[0], 2) << "the prize was a locked item";
    EXPECT_EQ(scene.Store().GetClusterLockedCountById("Cluster_1"), locked - 1);
    EXPECT_TRUE(scene.Touchable());
    EXPECT_FALSE(scene.Store().IsUnlocking());
}

INSTANTIATE_TEST_SUITE_P(LockedItems, RandomUnlockSweep, ::testing::Range(1, 11));

TEST(RandomUnlock, ThePrizeIsUniformOverTheLockedItemsAcrossSeeds) {
    constexpr int kLocked = 4;
    constexpr int kSeeds = 200;
    std::map<int, int> prizes;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        StoreScene scene({TabWithLocked(kLocked)}, static_cast<std::uint32_t>(seed));
        scene.Load();
        scene.Store().InitStore(0);
        scene.Store().InitRandomUnlock(true);
        scene.Seconds(3.5);
        const std::vector<int> selected = SelectedItems(scene);
        ASSERT_EQ(selected.size(), 1u) << "seed " << seed;
        ++prizes[selected[0]];
    }
    ASSERT_EQ(prizes.size(), static_cast<std::size_t>(kLocked)) << "every locked item can be the prize";
    for (const auto& [item, count] : prizes) {
        // 50 expected each; 20..80 is far outside what chance gives a uniform pick (p < 1e-6).
        EXPECT_GT(count, 20) << "item " << item;
        EXPECT_LT(count, 80) << "item " << item;
    }
}

TEST(RandomUnlock, WithNoLockedItemItCancelsLikeASkippedAd) {
    StoreScene scene({TabWithLocked(1)});
    scene.SetPref(GameEconomy::kPlayerMoneyKey, 5000);
    scene.Load();
    scene.Store().InitStore(0);
    scene.Store().UnlockSingleItem("Cluster_1", 1);  // the last locked item, owned now
    ASSERT_EQ(scene.Store().GetClusterLockedCountById("Cluster_1"), 0);
    Button& purchase = scene.ButtonNamed("Purchase");
    purchase.gameObject().SetActive(true);

    purchase.onClick.Invoke();

    EXPECT_FALSE(purchase.gameObject().ActiveSelf());
    EXPECT_TRUE(scene.Touchable());
    EXPECT_FALSE(scene.Store().IsUnlocking());
    EXPECT_EQ(GameEconomy::PlayerMoney(), 5000) << "nothing to win, nothing paid";
    scene.Seconds(3.0);
    EXPECT_EQ(SelectedItems(scene), std::vector<int>{2});
}

TEST(PurchaseButton, FollowsTheBalanceWhileTheStoreIsShown) {
    StoreScene scene({TabWithLocked(3)});
    scene.Load();
    scene.Store().InitStore(0);
    Button& purchase = scene.ButtonNamed("Purchase");
    EXPECT_TRUE(purchase.gameObject().ActiveSelf());
    EXPECT_FALSE(purchase.interactable) << "shown, but the player cannot pay";

    GameEconomy::AdjustPlayerMoney(kUnlockPrice - 1);
    EXPECT_FALSE(purchase.interactable);
    GameEconomy::AdjustPlayerMoney(1);
    EXPECT_TRUE(purchase.interactable);

    purchase.onClick.Invoke();
    EXPECT_EQ(GameEconomy::PlayerMoney(), 0);
    EXPECT_FALSE(purchase.interactable) << "the debit re-evaluates the button at once";
    scene.Seconds(3.0);
    EXPECT_EQ(scene.Store().GetClusterLockedCountById("Cluster_1"), 2);
}

TEST(PurchaseButton, ATabThatThePlayerCanPayForIsOfferedAtOnce) {
    StoreScene scene({TabWithLocked(2), TabWithLocked(2, "OnlyWithRewarded"), TabWithLocked(2, "None")});
    scene.SetPref(GameEconomy::kPlayerMoneyKey, kUnlockPrice);
    scene.Load();
    Button& purchase = scene.ButtonNamed("Purchase");
    Button& rewarded = scene.ButtonNamed("Rewarded");
    struct Offer {
        int tab;
        bool purchase;
        bool rewarded;
    };
    for (const Offer& offer : {Offer{0, true, false}, Offer{1, false, true}, Offer{2, false, false}}) {
        scene.Store().InitStore(offer.tab);
        EXPECT_EQ(purchase.gameObject().ActiveSelf(), offer.purchase) << "tab " << offer.tab;
        EXPECT_EQ(purchase.interactable, offer.purchase) << "tab " << offer.tab;
        EXPECT_EQ(rewarded.gameObject().ActiveSelf(), offer.rewarded) << "tab " << offer.tab;
    }
}

TEST(StoreMoneyHandler, ListensOnceWhileShownAndNeverAfterHideOrDestruction) {
    StoreScene scene({TabWithLocked(3)});
    scene.Load();
    CallbackList<int, bool>& money = GameEconomy::OnPlayerMoneyUpdate();
    const int others = money.Count();  // the shop button's
    scene.Store().InitStore(0);
    scene.Store().InitTab(0);
    scene.Store().Show();
    EXPECT_EQ(money.Count(), others + 1);
    EXPECT_TRUE(scene.Store().ListensToMoney());
    scene.Store().Hide();
    EXPECT_EQ(money.Count(), others);
    scene.Store().InitStore(0);
    EXPECT_EQ(money.Count(), others + 1);

    scene.engine->Scenes().UnloadSceneAsync("Level");
    scene.Frames(2);
    EXPECT_EQ(money.Count(), 0) << "neither the store nor the shop button outlives its scene";
    GameEconomy::AdjustPlayerMoney(100);  // no handler of a dead scene runs
    EXPECT_EQ(GameEconomy::PlayerMoney(), 100);
}

TEST(ShopButton, LightsItsWarningIconFrom2000AndOpensTheStoreAtItsFirstTab) {
    StoreScene scene({TabWithLocked(1), TabWithLocked(1)});
    scene.SetPref(GameEconomy::kPlayerMoneyKey, 1999);
    scene.Load();
    GameObject& icon = *scene.Find("Warning");
    EXPECT_FALSE(icon.ActiveSelf());
    GameEconomy::AdjustPlayerMoney(1);
    EXPECT_TRUE(icon.ActiveSelf());
    EXPECT_TRUE(icon.GetComponent<WarningIcon>()->IsPlaying());
    GameEconomy::AdjustPlayerMoney(-1);
    EXPECT_FALSE(icon.ActiveSelf());
    EXPECT_FALSE(icon.GetComponent<WarningIcon>()->IsPlaying());

    scene.ButtonNamed("ShopButton").onClick.Invoke();
    EXPECT_TRUE(scene.Find("StorePanel")->ActiveSelf());
    EXPECT_TRUE(scene.Tab(1).IsOn());
    EXPECT_FALSE(scene.Tab(2).IsOn());
    scene.ButtonNamed("Back").onClick.Invoke();
    EXPECT_FALSE(scene.Find("StorePanel")->ActiveSelf());
}

TEST(StoreScreen, TheLevelUnderTheOpenStoreTakesNoTouches) {
    StoreScene scene({TabWithLocked(1)});
    scene.Load();
    Component& pots = *scene.Find("Palette")->GetComponent<PointerDispatcher>();
    scene.Store().InitStore(0);
    EXPECT_FALSE(pots.Enabled()) << "a tap on a store button must not reach the pot behind it";
    scene.ButtonNamed("Back").onClick.Invoke();
    EXPECT_TRUE(pots.Enabled());
}

struct Routing {
    RewardedAdResult result;
    RewardedAdPurpose purpose;
    int moneyAfter;
    bool unlockRuns;     // a random unlock starts on the open tab
    bool buttonsHidden;  // both unlock buttons are hidden afterwards
    bool announced;      // the success announced
};

class RewardedRouting : public ::testing::TestWithParam<Routing> {};

TEST_P(RewardedRouting, TurnsEachOutcomeIntoItsStoreActionAndAnnouncesIt) {
    const Routing& c = GetParam();
    StoreScene scene({TabWithLocked(3, "OnlyWithRewarded")});
    scene.Load();
    scene.Store().InitStore(0);
    std::vector<std::pair<RewardedAdPurpose, bool>> announced;
    RewardManager::OnRewardedAdResultCallback().Add(
        [&](RewardedAdPurpose purpose, bool success) { announced.emplace_back(purpose, success); });

    RewardedAdFaker::ShowRewarded(c.result, c.purpose);

    EXPECT_EQ(GameEconomy::PlayerMoney(), c.moneyAfter);
    EXPECT_EQ(scene.Store().IsUnlocking(), c.unlockRuns);
    EXPECT_EQ(!scene.ButtonNamed("Rewarded").gameObject().ActiveSelf(), c.buttonsHidden);
    EXPECT_EQ(announced, (std::vector<std::pair<RewardedAdPurpose, bool>>{{c.purpose, c.announced}}));
    EXPECT_TRUE(scene.log->Contains(LogType::Warning, "This is a Ad Faker! Replace it before the submission!"));
    scene.Seconds(3.0);
    EXPECT_EQ(scene.Store().GetClusterLockedCountById("Cluster_1"), c.unlockRuns ? 2 : 3);
    EXPECT_TRUE(scene.Touchable());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedRouting,
    ::testing::Values(Routing{RewardedAdResult::Finished, RewardedAdPurpose::RandomUnlock, 0, true, false, true},
                      Routing{RewardedAdResult::Failed, RewardedAdPurpose::RandomUnlock, 0, true, false, true},
                      Routing{RewardedAdResult::Skipped, RewardedAdPurpose::RandomUnlock, 0, false, true, false},
                      Routing{RewardedAdResult::Finished, RewardedAdPurpose::GetMoney, kMoneyReward, false, false, true},
                      Routing{RewardedAdResult::Failed, RewardedAdPurpose::GetMoney, kMoneyReward, false, false, true},
                      Routing{RewardedAdResult::Skipped, RewardedAdPurpose::GetMoney, 0, false, false, false},
                      Routing{RewardedAdResult::Finished, RewardedAdPurpose::ClaimX3, 0, false, false, true},
                      Routing{RewardedAdResult::Skipped, RewardedAdPurpose::GiftOpen, 0, false, false, false},
                      Routing{RewardedAdResult::Finished, RewardedAdPurpose::None, 0, false, false, true}));

TEST(RewardedRouting, RejectsAResultOrPurposeOutsideItsEnumeration) {
    StoreScene scene({TabWithLocked(2)});
    scene.Load();
    RewardManager& manager = *RewardManager::Instance();
    try {
        manager.RewardedAdResultCallback(static_cast<RewardedAdResult>(3), RewardedAdPurpose::GetMoney);
        FAIL() << "a result of 3 was taken";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("result"), std::string::npos);
    }
    EXPECT_THROW(manager.RewardedAdResultCallback(RewardedAdResult::Finished, static_cast<RewardedAdPurpose>(6)),
                 std::out_of_range);
    EXPECT_THROW(manager.RewardedAdResultCallback(static_cast<RewardedAdResult>(-1), RewardedAdPurpose::None),
                 std::out_of_range);
    EXPECT_EQ(GameEconomy::PlayerMoney(), 0);
}

TEST(GetMoneyButton, OneTapAsksForOneAdAndCreditsOnceEvenWhenTheStoreIsAskedForAgain) {
    StoreScene scene({TabWithLocked(2)});
    scene.Load();
    for (int i = 0; i < 3; ++i) UIManager::Instance()->StoreSystem();  // every access runs Init
    scene.Store().InitStore(0);
    test::LogCapture ads(*scene.engine);
    scene.ButtonNamed("GetMoney").onClick.Invoke();
    EXPECT_EQ(ads.Count(LogType::Warning), 1);
    EXPECT_EQ(GameEconomy::PlayerMoney(), kMoneyReward);
    scene.Seconds(0.5);
    scene.ButtonNamed("GetMoney").onClick.Invoke();  // during the count: credited too
    EXPECT_EQ(GameEconomy::PlayerMoney(), 2 * kMoneyReward);
}

TEST(StoreCounts, CountLockedItemsOfAvailableTabsAndUnlockByIdOrAtRandom) {
    StoreScene scene({TabWithLocked(2), TabWithLocked(3), TabSpec{"OnlyWithCurrency", "Locked", {{}, {}}}});
    scene.Load();
    StoreSystem& store = scene.Store();
    EXPECT_EQ(store.GetAllLockedItemCount(), 5) << "available tabs only";
    store.InitStore(0);
    EXPECT_EQ(store.GetAllLockedItemCount(), 3) << "the open tab is not counted";
    EXPECT_EQ(store.GetClusterLockedCountById("Cluster_3"), 2);

    test::LogCapture lines(*scene.engine);
    store.UnlockSingleItem("Cluster_9", 0);
    EXPECT_TRUE(lines.Contains(LogType::Info, "Wrong Cluster ID, Item Not Unlocked"));
    store.UnlockSingleItem("Cluster_2", 1);
    EXPECT_EQ(scene.Item(2, 2).status, ContentStatus::Selected);
    EXPECT_EQ(scene.Item(2, 1).status, ContentStatus::Unlocked);
    store.UnlockSingleItem("Cluster_2", 0);
    EXPECT_TRUE(lines.Contains(LogType::Info, "Object already Opened"));
    store.UnlockSingleItem("Cluster_2", 40);  // outside the tab: logged, nothing changes
    EXPECT_EQ(store.GetClusterLockedCountById("Cluster_2"), 2);

    // Random programmatic unlocks never pick a locked or excluded tab, and stop when none is left.
    for (int i = 0; i < 2; ++i) EXPECT_NE(store.UnlockSingleItemRandomly({"Cluster_2"}), nullptr) << i;
    EXPECT_EQ(store.GetClusterLockedCountById("Cluster_1"), 0);
    EXPECT_EQ(store.GetClusterLockedCountById("Cluster_2"), 2);
    EXPECT_EQ(store.GetClusterLockedCountById("Cluster_3"), 2);
    EXPECT_EQ(store.UnlockSingleItemRandomly({"Cluster_2"}), nullptr);
    EXPECT_TRUE(lines.Contains(LogType::Info, "Nothing to be unlocked. Give the player MONEY"));
}

TEST(UIManagerAccessors, LogTheMissingCounterAndStore) {
    StoreScene scene({}, 0, false, false);
    scene.Load();
    EXPECT_FALSE(UIManager::Instance()->CurrencyUI());
    EXPECT_FALSE(UIManager::Instance()->StoreSystem());
    EXPECT_TRUE(scene.log->Contains(LogType::Info, "CurrencyUI missing !"));
    EXPECT_TRUE(scene.log->Contains(LogType::Info, "StoreSystem missing !"));
    RewardedAdFaker::ShowRewarded(RewardedAdResult::Finished, RewardedAdPurpose::GetMoney);  // nothing crashes
    EXPECT_EQ(GameEconomy::PlayerMoney(), 0);
}

}  // namespace
}  // namespace blush
