#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/store/ContentStatus.h"
#include "game/store/StoreSystem.h"
#include "game/store/Unlockable.h"
#include "game/store/UnlockableCluster.h"
#include "tests/game/store/StoreFixture.h"

namespace blush {
namespace {

using test::store::ItemSpec;
using test::store::StoreScene;
using test::store::TabSpec;

struct Reconciliation {
    const char* initStatus;
    const char* sceneStatus;
    std::optional<int> stored;  // none: a fresh install
    ContentStatus status;
    int storedAfter;
};

class ItemReconciliation : public ::testing::TestWithParam<Reconciliation> {};

TEST_P(ItemReconciliation, TheStoredStatusIsTakenOrCorrectedByTheDesignersStatus) {
    const Reconciliation& c = GetParam();
    StoreScene scene({TabSpec{"OnlyWithCurrency", "Unlocked", {{"Selected", "Unlocked"}, {c.sceneStatus, c.initStatus}}}});
    if (c.stored) scene.SetPref("1_2", *c.stored);
    scene.Load();
    scene.Store();  // wires the tabs
    EXPECT_EQ(scene.Item(1, 2).id, "1_2");
    EXPECT_EQ(scene.Item(1, 2).status, c.status);
    EXPECT_EQ(scene.Pref("1_2"), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemReconciliation,
    ::testing::Values(
        // First sight stores the scene's status.
        Reconciliation{"Locked", "Locked", std::nullopt, ContentStatus::Locked, -1},
        Reconciliation{"Locked", "NotAvailable", std::nullopt, ContentStatus::NotAvailable, 2},
        // Locked by design: the stored value counts, except over a scene status of NotAvailable.
        Reconciliation{"Locked", "Locked", 0, ContentStatus::Unlocked, 0},
        Reconciliation{"Locked", "Locked", 1, ContentStatus::Selected, 1},
        Reconciliation{"Locked", "NotAvailable", 1, ContentStatus::Locked, -1},
        // NotAvailable by design: forced unless the scene agrees.
        Reconciliation{"NotAvailable", "Locked", 0, ContentStatus::NotAvailable, 2},
        Reconciliation{"NotAvailable", "NotAvailable", 0, ContentStatus::Unlocked, 0},
        Reconciliation{"Unlocked", "Locked", 1, ContentStatus::Selected, 1},
        // A stored value outside the enumeration goes back to the scene's status.
        Reconciliation{"Locked", "Locked", 7, ContentStatus::Locked, -1},
        Reconciliation{"Unlocked", "Unlocked", -5, ContentStatus::Unlocked, 0},
        Reconciliation{"NotAvailable", "NotAvailable", 99, ContentStatus::NotAvailable, 2}));

TEST(StoreStatus, AStoredItemStatusOutsideTheEnumerationIsLogged) {
    StoreScene scene({TabSpec{"OnlyWithCurrency", "Unlocked", {{"Selected", "Unlocked"}, {}}}});
    scene.SetPref("1_2", 42);
    scene.Load();
    scene.Store();
    EXPECT_TRUE(scene.log->Contains(LogType::Warning, "\"1_2\" has the stored status 42"));
}

struct TabReconciliation {
    const char* sceneStatus;
    std::optional<int> stored;
    ContentStatus status;
    int storedAfter;
};

class TabStatus : public ::testing::TestWithParam<TabReconciliation> {};

TEST_P(TabStatus, IsLoadedWhenKnownAndElseTheScenesStatus) {
    const TabReconciliation& c = GetParam();
    StoreScene scene({TabSpec{"OnlyWithCurrency", c.sceneStatus, {{"Selected", "Unlocked"}}}});
    if (c.stored) scene.SetPref("Cluster_1", *c.stored);
    scene.Load();
    scene.Store();
    EXPECT_EQ(scene.Tab(1).id, "Cluster_1");
    EXPECT_EQ(scene.Tab(1).status, c.status);
    EXPECT_EQ(scene.Pref("Cluster_1"), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, TabStatus,
                         ::testing::Values(TabReconciliation{"Locked", std::nullopt, ContentStatus::Locked, -1},
                                           TabReconciliation{"Locked", 0, ContentStatus::Unlocked, 0},
                                           TabReconciliation{"Unlocked", -1, ContentStatus::Locked, -1},
                                           TabReconciliation{"Unlocked", 2, ContentStatus::Unlocked, 0},
                                           TabReconciliation{"Locked", 31, ContentStatus::Locked, -1}));

TEST(StoreStatus, SelectingReplacesThePreviousSelectionInMemoryStorageAndPreview) {
    StoreScene scene({TabSpec{"OnlyWithCurrency", "Unlocked", {{"Selected", "Unlocked"}, {"Unlocked", "Unlocked"}, {}}}});
    scene.Load();
    scene.Store().InitStore(0);
    Unlockable& first = scene.Item(1, 1);
    Unlockable& second = scene.Item(1, 2);
    ASSERT_TRUE(first.previewObject && second.previewObject);
    EXPECT_TRUE(first.previewObject->ActiveSelf());
    EXPECT_FALSE(second.previewObject->ActiveSelf());
    EXPECT_TRUE(second.selectButton->interactable) << "an owned item can be chosen";

    second.selectButton->onClick.Invoke();

    EXPECT_EQ(second.status, ContentStatus::Selected);
    EXPECT_EQ(scene.Pref("1_2"), 1);
    EXPECT_TRUE(second.previewObject->ActiveSelf());
    EXPECT_TRUE(second.selectedStroke->ActiveSelf());
    EXPECT_TRUE(second.selectedBadge->ActiveSelf());
    EXPECT_FALSE(second.selectButton->interactable);
    EXPECT_EQ(first.status, ContentStatus::Unlocked);
    EXPECT_EQ(scene.Pref("1_1"), 0);
    EXPECT_FALSE(first.previewObject->ActiveSelf());
    EXPECT_FALSE(first.selectedStroke->ActiveSelf());
    EXPECT_TRUE(first.selectButton->interactable);
    EXPECT_EQ(scene.Store().GetSelectedUnlockable("Cluster_1"), second.previewObject.Get());
}

TEST(StoreStatus, ItemAndTabButtonsLookTheirStatus) {
    StoreScene scene({TabSpec{"OnlyWithCurrency", "Unlocked", {{"Selected", "Unlocked"}, {"Locked", "Locked"}}},
                      TabSpec{"OnlyWithCurrency", "Locked", {{}}}});
    scene.Load();
    scene.Store().InitStore(0);
    const Unlockable& locked = scene.Item(1, 2);
    EXPECT_EQ(locked.icon->color, Color::Black);
    EXPECT_EQ(locked.gameObject().GetComponent<Image>()->color, (Color{1.0f, 1.0f, 1.0f, 0.5f}));
    EXPECT_FALSE(locked.selectButton->interactable);
    EXPECT_EQ(scene.Item(1, 1).icon->color, Color::White);
    EXPECT_EQ(scene.Tab(1).status, ContentStatus::Selected) << "the open tab";
    EXPECT_EQ(scene.Pref("Cluster_1"), 0) << "is stored as available";
    EXPECT_FALSE(scene.Tab(2).button->interactable);
    EXPECT_TRUE(scene.Tab(2).lockedIcon->ActiveSelf());
}

TEST(StoreStatus, TappingATabClearsItsBadgeForGoodAndUnlockingSetsIt) {
    StoreScene scene({TabSpec{"OnlyWithCurrency", "Unlocked", {{"Selected", "Unlocked"}}},
                      TabSpec{"OnlyWithCurrency", "Locked", {{"Selected", "Unlocked"}}}});
    scene.Load();
    scene.Store().InitStore(0);
    scene.Store().UnlockCluster("Cluster_2");
    EXPECT_EQ(scene.Pref("Cluster_2"), 0);
    EXPECT_EQ(scene.Pref("Cluster_2_notificationBadge"), 1);
    EXPECT_TRUE(scene.Tab(2).notificationBadge->ActiveSelf());
    scene.Tab(2).button->onClick.Invoke();
    EXPECT_EQ(scene.Pref("Cluster_2_notificationBadge"), 0);
    EXPECT_FALSE(scene.Tab(2).notificationBadge->ActiveSelf());
    EXPECT_TRUE(scene.Tab(2).IsOn());
    EXPECT_FALSE(scene.Tab(1).IsOn());
}

TEST(StoreStatus, NamesGiveTheDigitAfterTheFirstParenthesisOnly) {
    EXPECT_EQ(NameDigit("Item (3)"), "3");
    EXPECT_EQ(NameDigit("Item (12)"), "1");
    EXPECT_EQ(NameDigit("7 Item"), "7");
    EXPECT_EQ(NameDigit("Item ("), "");
    EXPECT_EQ(NameDigit(""), "");
}

}  // namespace
}  // namespace blush
