#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/store/CurrencyUI.h"
#include "game/store/GameEconomy.h"
#include "tests/game/store/StoreFixture.h"

namespace blush {
namespace {

using test::store::StoreScene;

constexpr int kMost = std::numeric_limits<std::int32_t>::max();

struct Adjustment {
    int start;
    std::int64_t amount;
    int stored;
    bool increased;
};

class WalletAdjustment : public ::testing::TestWithParam<Adjustment> {};

TEST_P(WalletAdjustment, StoresTheClampedSumAndAnnouncesItOnce) {
    const Adjustment& c = GetParam();
    Engine engine(test::QuietOptions());
    engine.Settings().SetInt(GameEconomy::kPlayerMoneyKey, c.start);
    std::vector<std::pair<int, bool>> raised;
    GameEconomy::OnPlayerMoneyUpdate().Add([&](int balance, bool up) { raised.emplace_back(balance, up); });

    GameEconomy::AdjustPlayerMoney(c.amount);

    EXPECT_EQ(GameEconomy::PlayerMoney(), c.stored);
    EXPECT_EQ(engine.Settings().GetInt(GameEconomy::kPlayerMoneyKey, -1), c.stored);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], std::make_pair(c.stored, c.increased));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalletAdjustment,
    ::testing::Values(Adjustment{30, -50, 0, false},              // a debit past the balance stores 0
                      Adjustment{0, 0, 0, false},                  // nothing changes, the event still comes
                      Adjustment{1250, 0, 1250, false},
                      Adjustment{100, 250, 350, true},
                      Adjustment{kMost - 10, 100, kMost, true},    // clamps instead of wrapping negative
                      Adjustment{kMost, 1, kMost, false},          // already full: not an increase
                      Adjustment{kMost, kMost, kMost, false},
                      Adjustment{5, std::numeric_limits<std::int64_t>::min(), 0, false},
                      Adjustment{5, std::numeric_limits<std::int64_t>::max(), kMost, true}));

TEST(Wallet, AnAbsentBalanceReadsZeroAndEnoughMeansAtLeast) {
    Engine engine(test::QuietOptions());
    EXPECT_EQ(GameEconomy::PlayerMoney(), 0);
    EXPECT_TRUE(GameEconomy::HasPlayerEnoughMoney(0));
    EXPECT_FALSE(GameEconomy::HasPlayerEnoughMoney(1));
    GameEconomy::AdjustPlayerMoney(500);
    EXPECT_TRUE(GameEconomy::HasPlayerEnoughMoney(500));
    EXPECT_FALSE(GameEconomy::HasPlayerEnoughMoney(501));
}

// Money icons under `parent` that are shown now.
int ShownIconsUnder(StoreScene& scene, const std::string& parent) {
    int shown = 0;
    Transform& under = scene.Find(parent)->transform();
    for (int i = 0; i < under.ChildCount(); ++i) {
        const GameObject& child = under.GetChild(i)->gameObject();
        if (child.Name().find("MoneyIcon") != std::string::npos && child.ActiveInHierarchy()) ++shown;
    }
    return shown;
}

struct FlyingCredit {
    int amount;
    bool multiple;
    int icons;
};

class CreditFromAPoint : public ::testing::TestWithParam<FlyingCredit> {};

TEST_P(CreditFromAPoint, LaunchesOneIconOrOnePerCoinUpToTenAndCreditsTheAmount) {
    const FlyingCredit& c = GetParam();
    StoreScene scene({});
    scene.Load();
    scene.Counter().AddMoney(c.amount, Vector3{0.0f, 0.0f, 5.0f}, c.multiple);
    scene.Seconds(0.5);  // every icon launched (0.04 s apart), none landed (1 s flights)
    EXPECT_EQ(ShownIconsUnder(scene, "Counter"), c.icons);
    EXPECT_EQ(GameEconomy::PlayerMoney(), c.amount);
    scene.Seconds(1.5);
    EXPECT_EQ(ShownIconsUnder(scene, "Counter"), 0) << "every icon is given back when it lands";
    EXPECT_EQ(scene.Counter().ShownMoney(), c.amount);
}

INSTANTIATE_TEST_SUITE_P(Amounts, CreditFromAPoint,
                         ::testing::Values(FlyingCredit{25, true, 10}, FlyingCredit{3, true, 3}, FlyingCredit{3, false, 1},
                                           FlyingCredit{0, true, 0}));

struct Debit {
    int amount;
    bool animated;
    int coins;
};

class DebitBurst : public ::testing::TestWithParam<Debit> {};

TEST_P(DebitBurst, CountsDownToTheNewBalanceAndBurstsUpToSixCoins) {
    const Debit& c = GetParam();
    StoreScene scene({});
    scene.SetPref(GameEconomy::kPlayerMoneyKey, 1000);
    scene.Load();
    scene.Counter().SpendMoney(c.amount, c.animated);
    EXPECT_TRUE(scene.Counter().isMoneyCounting);
    EXPECT_EQ(GameEconomy::PlayerMoney(), 1000 - c.amount);
    scene.Seconds(0.7);  // every coin launched (0.1 s apart), none faded out yet
    EXPECT_EQ(ShownIconsUnder(scene, "Coin"), c.coins);
    EXPECT_GT(scene.Counter().ShownMoney(), 1000 - c.amount) << "still counting down";
    scene.Seconds(1.5);
    EXPECT_EQ(scene.Counter().ShownMoney(), 1000 - c.amount);
    EXPECT_FALSE(scene.Counter().isMoneyCounting);
    EXPECT_EQ(ShownIconsUnder(scene, "Coin"), 0);
}

INSTANTIATE_TEST_SUITE_P(Amounts, DebitBurst,
                         ::testing::Values(Debit{200, true, 6}, Debit{1, true, 1}, Debit{6, true, 6}, Debit{300, false, 0}));

TEST(Wallet, ASecondDebitEndsTheFirstCountAndCountsFromTheBalanceItFinds) {
    StoreScene scene({});
    scene.SetPref(GameEconomy::kPlayerMoneyKey, 500);
    scene.Load();
    scene.Counter().SpendMoney(100, false);
    scene.Frames(3);
    scene.Counter().SpendMoney(100, false);
    EXPECT_EQ(scene.Counter().ShownMoney(), 400) << "the first count jumped to its end";
    scene.Seconds(1.2);
    EXPECT_EQ(scene.Counter().ShownMoney(), 300);
    EXPECT_EQ(GameEconomy::PlayerMoney(), 300);
}

TEST(Wallet, AGroupedCreditDuringARunningCountIsStillCreditedAndShown) {
    StoreScene scene({});
    scene.Load();
    scene.Counter().AddMoney(100);
    EXPECT_EQ(GameEconomy::PlayerMoney(), 100);
    scene.Seconds(0.5);
    ASSERT_TRUE(scene.Counter().isMoneyCounting);
    scene.Counter().AddMoney(250);
    EXPECT_EQ(GameEconomy::PlayerMoney(), 350) << "the second credit is not lost";
    scene.Seconds(4.0);
    EXPECT_FALSE(scene.Counter().isMoneyCounting);
    EXPECT_EQ(scene.Counter().ShownMoney(), 350) << "the count goes on to the whole balance";
}

TEST(Wallet, AGroupedCreditLaunchesThePrePlacedIconsAndShowsTheBalanceInPlainDigits) {
    StoreScene scene({});
    scene.SetPref(GameEconomy::kPlayerMoneyKey, 1150);
    scene.Load();
    EXPECT_EQ(scene.Find("PlayerMoney")->GetComponentInChildren<Text>(true)->text, "1150");
    scene.Counter().Add();
    int flying = 0;
    for (const char* icon : {"Icon (1)", "Icon (2)", "Icon (3)"}) flying += scene.Find(icon)->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(flying, 3);
    scene.Seconds(3.0);
    EXPECT_EQ(scene.Find("PlayerMoney")->GetComponentInChildren<Text>(true)->text, "1250");
    for (const char* icon : {"Icon (1)", "Icon (2)", "Icon (3)"}) EXPECT_FALSE(scene.Find(icon)->ActiveSelf()) << icon;
}

}  // namespace
}  // namespace blush
