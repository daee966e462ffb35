#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/store/WarningIcon.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/flow/UIManager.h"
#include "game/store/ContentColor.h"
#include "game/store/CurrencyUI.h"
#include "game/store/ShopButton.h"
#include "game/store/StoreReferencesSO.h"
#include "game/store/StoreSystem.h"
#include "game/store/Unlockable.h"
#include "game/store/UnlockableCluster.h"
#include "tests/game/content/ShippedLevel.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class ShippedStore : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedStore, HasTheCounterTheShopButtonAndThreeTabsOfSixItemsWithPicturesAndLooks) {
    test::ShippedLevel level(GetParam());
    ASSERT_TRUE(level.loaded);
    Ref<UIManager> ui = UIManager::Instance();
    ASSERT_TRUE(ui);
    ASSERT_TRUE(ui->CurrencyUI());
    EXPECT_TRUE(ui->CurrencyUI()->moneyText) << "the counter's number";
    ASSERT_NE(level.engine().FindObjectOfType<ShopButton>(true), nullptr);
    EXPECT_TRUE(level.engine().FindObjectOfType<ShopButton>(true)->warningIcon);
    Ref<StoreSystem> store = ui->StoreSystem();
    ASSERT_TRUE(store);
    // The content's price and reward: two rewards buy four unlocks.
    EXPECT_EQ(store->unlockPrice, 500);
    EXPECT_EQ(store->playerMoneyRewardAmount, 1000);
    EXPECT_TRUE(store->randomPurchaseUnlockButton && store->randomRewardedUnlockButton && store->getRewardedMoneyButton &&
                store->backButton && store->canvasGroup);

    ASSERT_GE(store->unlockableClusters.size(), 3u);
    bool currency = false, rewarded = false;
    for (const Ref<UnlockableCluster>& tab : store->unlockableClusters) {
        ASSERT_TRUE(tab);
        currency = currency || tab->type == UnlockableClusterType::OnlyWithCurrency;
        rewarded = rewarded || tab->type == UnlockableClusterType::OnlyWithRewarded;
        EXPECT_TRUE(tab->panel && tab->threeDPanel && tab->icon) << tab->id;
        ASSERT_GE(tab->Unlockables().size(), 6u) << tab->id;
        int selected = 0;
        for (const Ref<Unlockable>& item : tab->Unlockables()) {
            ASSERT_TRUE(item);
            EXPECT_TRUE(item->icon && item->icon->sprite) << item->id;
            ASSERT_TRUE(item->previewObject) << item->id;
            EXPECT_NE(item->previewObject->GetComponent<ContentColor>(), nullptr) << item->id;
            selected += item->status == ContentStatus::Selected ? 1 : 0;
        }
        EXPECT_EQ(selected, 1) << tab->id << " starts with one item in use";
    }
    EXPECT_TRUE(currency && rewarded) << "a tab of each unlock that offers a button";
    std::vector<std::string> storeProblems;
    for (const std::string& line : level.Problems()) {
        for (const char* part : {"Store", "MoneyIcon", "RenderTexture", "Unlockable", "Cluster", "Cosmetic", "Content"}) {
            if (line.find(part) != std::string::npos) {
                storeProblems.push_back(line);
                break;
            }
        }
    }
    EXPECT_EQ(storeProblems, std::vector<std::string>{}) << "the store's content loads cleanly";
}

TEST_P(ShippedStore, TheCounterAndTheShopButtonLeaveTheScreenWhenTheMakeUpStarts) {
    test::ShippedLevel level(GetParam());
    ASSERT_TRUE(level.loaded);
    ShopButton* shop = level.engine().FindObjectOfType<ShopButton>(true);
    CurrencyUI* counter = level.engine().FindObjectOfType<CurrencyUI>(true);
    ASSERT_TRUE(shop && counter);
    EXPECT_TRUE(shop->GetGameObject()->ActiveInHierarchy());
    EXPECT_TRUE(counter->GetGameObject()->ActiveInHierarchy());
    level.SitDown();
    EXPECT_FALSE(shop->GetGameObject()->ActiveInHierarchy()) << "it would cover her face at the close stations";
    EXPECT_FALSE(counter->GetGameObject()->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedStore, ::testing::ValuesIn(test::LevelScenes()));

TEST(StoreReferences, ListsTheCatalogueOfTheShippedStore) {
    test::ShippedLevel level("GameScene1");
    Ref<StoreReferencesSO> catalogue = level.engine().Loaded().Load<StoreReferencesSO>(StoreReferencesSO::kResourceName);
    ASSERT_TRUE(catalogue);
    Ref<StoreSystem> store = UIManager::Instance()->StoreSystem();
    ASSERT_EQ(catalogue->clusters.size(), store->unlockableClusters.size());
    for (std::size_t t = 0; t < catalogue->clusters.size(); ++t) {
        const StoreReferencesSO::Cluster& entry = catalogue->clusters[t];
        const UnlockableCluster& tab = *store->unlockableClusters[t];
        EXPECT_EQ(entry.unlockableClusterType, tab.type) << t;
        ASSERT_EQ(entry.objects.size(), tab.Unlockables().size()) << t;
        for (std::size_t i = 0; i < entry.objects.size(); ++i) {
            EXPECT_EQ(entry.objects[i].isNotAvailable, tab.Unlockables()[i]->initStatus == ContentStatus::NotAvailable);
            EXPECT_EQ(entry.objects[i].sprite.Get(), tab.Unlockables()[i]->icon->sprite.Get()) << t << " " << i;
        }
    }
}

// A shipped level scene loaded over stored store statuses.
class StoredLevel {
public:
    explicit StoredLevel(const std::vector<std::pair<std::string, int>>& stored) : engine(test::QuietOptions()) {
        RegisterFrameworkTypes(engine.Types());
        RegisterGameTypes(engine.Types());
        for (const auto& [key, value] : stored) engine.Settings().SetInt(key, value);
        engine.Scenes().LoadScene("GameScene1");
        engine.RunFrames(2);
    }

    // The colour of material slot `slot` of the salon object at `path`.
    Color Salon(const std::string& path, int slot = 0) {
        GameObject* object = GameObject::Find(path);
        return object ? object->GetComponent<Renderer>()->materials().at(static_cast<std::size_t>(slot))->color() : Color::Clear;
    }
    Unlockable& Item(int tab, int item) {
        return *UIManager::Instance()->StoreSystem()->unlockableClusters.at(static_cast<std::size_t>(tab - 1))->Unlockables().at(
            static_cast<std::size_t>(item - 1));
    }
    Color Look(int tab, int item) { return Item(tab, item).previewObject->GetComponent<ContentColor>()->color; }

    Engine engine;
};

TEST(SalonCosmetics, AFreshGameShowsEachTabsStartingSelection) {
    StoredLevel level({});
    EXPECT_EQ(level.Salon("/Salon/MakeupSet/Chair"), level.Look(1, 1));
    EXPECT_EQ(level.Salon("/Salon/MakeupSet/VanityLeft"), level.Look(2, 1));
    EXPECT_EQ(level.Salon("/Salon/MakeupSet/PlantRight"), level.Look(3, 1));
    EXPECT_NE(level.Look(1, 1), level.Look(1, 3)) << "items differ in look";
}

TEST(SalonCosmetics, TheLevelShowsTheStoredSelectionsAndFollowsANewOne) {
    StoredLevel level({{"1_1", 0}, {"1_3", 1}, {"2_1", 0}, {"2_5", 1}});
    EXPECT_EQ(level.Salon("/Salon/MakeupSet/Chair"), level.Look(1, 3));
    EXPECT_EQ(level.Salon("/Salon/MakeupSet/VanityLeft"), level.Look(2, 5));
    EXPECT_EQ(level.Salon("/Salon/MakeupSet/VanityRight"), level.Look(2, 5));
    EXPECT_NE(level.Salon("/Salon/MakeupSet/VanityLeft", 1), level.Look(2, 5)) << "the mirror glass keeps its own";

    level.Item(1, 2).Select();
    level.engine.RunFrames(1);
    EXPECT_EQ(level.Salon("/Salon/MakeupSet/Chair"), level.Look(1, 2));
}

}  // namespace
}  // namespace blush
