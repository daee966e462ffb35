#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/flow/UIManager.h"
#include "game/store/ContentStatus.h"
#include "game/store/CurrencyUI.h"
#include "game/store/StoreSystem.h"
#include "game/store/Unlockable.h"
#include "game/store/UnlockableCluster.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush::test::store {

struct ItemSpec {
    const char* status = "Locked";
    const char* initStatus = "Locked";
};

struct TabSpec {
    const char* type = "OnlyWithCurrency";
    const char* status = "Unlocked";
    std::vector<ItemSpec> items;
};

// A tab of `locked` Locked items after one Selected item.
inline TabSpec TabWithLocked(int locked, const char* type = "OnlyWithCurrency") {
    TabSpec tab{type, "Unlocked", {{"Selected", "Unlocked"}}};
    for (int i = 0; i < locked; ++i) tab.items.push_back({});
    return tab;
}

inline constexpr int kUnlockPrice = 500;
inline constexpr int kMoneyReward = 1000;

// A level's UI as the store needs it, written to a throwaway project: the UI root with the
// money counter (three pre-placed icons), the shop button with its warning icon, the store
// panel with its tabs, pages and buttons, the preview rig with one object per item, and the
// pool service. Names follow the store's wiring rules: "Cluster (n)", "Page (n)", "Item (m)".
class StoreScene {
public:
    explicit StoreScene(std::vector<TabSpec> tabs, std::uint32_t seed = 0, bool withCounter = true,
                        bool withStore = true)
        : _tabs(std::move(tabs)) {
        assets.Write("ProjectSettings.json", R"({"scenes": ["Level"]})");
        assets.Write("prefabs/MoneyIcon.json", R"({"name": "MoneyIcon", "children": [
            {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})");
        assets.Write("rendertextures/3DContentRenderTexture.json", R"({"width": 64, "height": 32})");
        assets.Write("rendertextures/3DGiftBoxRenderTexture.json", R"({"width": 16, "height": 16})");
        assets.Write("scenes/Level.json", SceneText(withCounter, withStore));
        EngineOptions options = QuietOptions();
        options.assetsFolder = assets.Path();
        options.seed = seed;
        engine = std::make_unique<Engine>(options);
        RegisterFrameworkTypes(engine->Types());
        RegisterGameTypes(engine->Types());
        log = std::make_unique<LogCapture>(*engine);
    }

    // Loads the level and runs its first frame; stored values written before count.
    void Load() {
        engine->Scenes().LoadScene("Level");
        engine->Step();
    }

    void Frames(int count) { engine->RunFrames(count); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    StoreSystem& Store() { return *UIManager::Instance()->StoreSystem(); }
    CurrencyUI& Counter() { return *UIManager::Instance()->CurrencyUI(); }
    UnlockableCluster& Tab(int n) { return *Find("Cluster (" + std::to_string(n) + ")")->GetComponent<UnlockableCluster>(); }
    Unlockable& Item(int tab, int item) {
        return *Tab(tab).Unlockables().at(static_cast<std::size_t>(item - 1));
    }
    Button& ButtonNamed(const std::string& name) { return *Find(name)->GetComponent<Button>(); }
    bool Touchable() { return Find("StorePanel")->GetComponent<CanvasGroup>()->blocksRaycasts; }

    // The first object of that name, inactive ones included.
    GameObject* Find(const std::string& name) {
        for (Transform* transform : engine->FindObjectsOfType<Transform>(true)) {
            if (transform->gameObject().Name() == name) return &transform->gameObject();
        }
        return nullptr;
    }

    int Pref(const std::string& key, int absent = -99) const { return engine->Settings().GetInt(key, absent); }
    void SetPref(const std::string& key, int value) { engine->Settings().SetInt(key, value); }

    AssetFolder assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<LogCapture> log;

private:
    std::string SceneText(bool withCounter, bool withStore) const {
        std::string tabs, pages, groups, clusterRefs;
        for (std::size_t t = 0; t < _tabs.size(); ++t) {
            const int n = static_cast<int>(t) + 1;
            const TabSpec& tab = _tabs[t];
            if (t > 0) {
                tabs += ",";
                pages += ",";
                groups += ",";
                clusterRefs += ",";
            }
            clusterRefs += fmt::format(R"J("/Canvas/StorePanel/Tabs/Cluster ({})")J", n);
            tabs += fmt::format(R"J({{"name": "Cluster ({0})", "components": [{{"type": "RectTransform"}}, {{"type": "Image"}},
                {{"type": "Button"}}, {{"type": "UnlockableCluster", "fields": {{"type": "{1}", "status": "{2}",
                  "lockedIcon": "/Canvas/StorePanel/Tabs/Cluster ({0})/Lock", "notificationBadge": "/Canvas/StorePanel/Tabs/Cluster ({0})/Badge"}}}}],
              "children": [{{"name": "Icon", "components": [{{"type": "RectTransform"}}, {{"type": "Image"}}]}},
                           {{"name": "Lock", "active": false}}, {{"name": "Badge", "active": false}}]}})J",
                                n, tab.type, tab.status);
            std::string items, objects;
            for (std::size_t i = 0; i < tab.items.size(); ++i) {
                const int m = static_cast<int>(i) + 1;
                const std::string path = fmt::format("/Canvas/StorePanel/TabContents/Page ({})/Item ({})", n, m);
                if (i > 0) {
                    items += ",";
                    objects += ",";
                }
                // Names carry one digit: from the tenth item on, the id is given.
                const std::string id = m >= 10 ? fmt::format(R"J("id": "{}_{}", )J", n, m) : std::string();
                items += fmt::format(R"J({{"name": "Item ({0})", "components": [{{"type": "RectTransform"}}, {{"type": "Image"}}, {{"type": "Button"}},
                    {{"type": "Unlockable", "fields": {{{4}"status": "{1}", "initStatus": "{2}", "icon": "{3}/Icon", "selectedBadge": "{3}/Badge"}}}}],
                  "children": [{{"name": "Icon", "components": [{{"type": "RectTransform"}}, {{"type": "Image"}}]}},
                               {{"name": "SelectedStroke", "active": false}}, {{"name": "Badge", "active": false}}]}})J",
                                     m, tab.items[i].status, tab.items[i].initStatus, path, id);
                objects += fmt::format(R"J({{"name": "Look {}_{}", "active": false}})J", n, m);
            }
            pages += fmt::format(R"J({{"name": "Page ({})", "active": false, "components": [{{"type": "RectTransform"}}], "children": [{}]}})J", n, items);
            groups += fmt::format(R"J({{"name": "Group {}", "active": false, "children": [{}]}})J", n, objects);
        }
        const std::string counter = R"J(
          {"name": "Counter", "components": [{"type": "RectTransform"},
             {"type": "CurrencyUI", "fields": {"target": "/Canvas/Counter/Coin", "moneyIconTemplate": "MoneyIcon"}}],
           "children": [
             {"name": "Coin", "components": [{"type": "RectTransform"}]},
             {"name": "PlayerMoney", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
             {"name": "Group", "components": [{"type": "MoneyIconGroup", "fields": {"target": "/Canvas/Counter/Coin"}}], "children": [
               {"name": "Icon (1)", "active": false, "components": [{"type": "MoneyIconAnimations"}]},
               {"name": "Icon (2)", "active": false, "components": [{"type": "MoneyIconAnimations"}]},
               {"name": "Icon (3)", "active": false, "components": [{"type": "MoneyIconAnimations"}]}]}]},)J";
        const std::string store = fmt::format(R"J(
          {{"name": "ShopButton", "components": [{{"type": "RectTransform"}}, {{"type": "Image"}}, {{"type": "Button"}}, {{"type": "ShopButton"}}],
           "children": [{{"name": "Warning", "active": false, "components": [{{"type": "WarningIcon"}}]}}]}},
          {{"name": "StorePanel", "active": false, "components": [{{"type": "RectTransform"}}, {{"type": "CanvasGroup"}},
             {{"type": "StoreSystem", "fields": {{"unlockPrice": {0}, "playerMoneyRewardAmount": {1},
               "randomRewardedUnlockButton": "/Canvas/StorePanel/Rewarded", "randomPurchaseUnlockButton": "/Canvas/StorePanel/Purchase",
               "getRewardedMoneyButton": "/Canvas/StorePanel/GetMoney", "backButton": "/Canvas/StorePanel/Back",
               "canvasGroup": "/Canvas/StorePanel", "unlockableClusters": [{2}]}}}}],
           "children": [
             {{"name": "Tabs", "components": [{{"type": "RectTransform"}}], "children": [{3}]}},
             {{"name": "TabContents", "components": [{{"type": "RectTransform"}}], "children": [{4}]}},
             {{"name": "Purchase", "active": false, "components": [{{"type": "RectTransform"}}, {{"type": "Image"}}, {{"type": "Button"}}]}},
             {{"name": "Rewarded", "active": false, "components": [{{"type": "RectTransform"}}, {{"type": "Image"}}, {{"type": "Button"}}]}},
             {{"name": "GetMoney", "components": [{{"type": "RectTransform"}}, {{"type": "Image"}}, {{"type": "Button"}}]}},
             {{"name": "Back", "components": [{{"type": "RectTransform"}}, {{"type": "Image"}}, {{"type": "Button"}}]}}]}},)J",
                                              kUnlockPrice, kMoneyReward, clusterRefs, tabs, pages);
        std::string canvasChildren = (withCounter ? counter : std::string()) + (withStore ? store : std::string());
        if (!canvasChildren.empty()) canvasChildren.pop_back();  // the last comma
        return fmt::format(R"J({{"objects": [
          {{"name": "Services", "components": [{{"type": "ObjectPooler"}}, {{"type": "RewardManager"}}, {{"type": "StoreColors"}},
             {{"type": "HapticManager", "fields": {{"maxTime": 0.001}}}}]}},
          {{"name": "Palette", "components": [{{"type": "PointerDispatcher"}}]}},
          {{"name": "Canvas", "components": [{{"type": "RectTransform"}}, {{"type": "Canvas"}}, {{"type": "UIManager"}}], "children": [{0}]}},
          {{"name": "Preview", "components": [{{"type": "Content3DRenderSystem"}}], "children": [
            {{"name": "Rig", "active": false, "children": [{{"name": "Camera"}}, {{"name": "Groups", "children": [{1}]}}]}}]}}
        ]}})J",
                           canvasChildren, groups);
    }

    std::vector<TabSpec> _tabs;
};

}  // namespace blush::test::store
