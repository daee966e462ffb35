#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/render/DebugDraw.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/debug/DebugFunctions.h"
#include "game/flow/UIManager.h"
#include "tests/game/support/LevelFixture.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"
#include "engine/core/Subscription.h"
#include "game/flow/GameSettingsSO.h"
#include "engine/core/Resources.h"

namespace blush {
namespace {

// A menu scene whose whole screen is the creative toggle, under a panel kept across loads,
// with the run's GameManager and a level-select scene to open.
class CreativeProject {
public:
    explicit CreativeProject(bool debugBuild = true) {
        assets.Write("ProjectSettings.json", R"({"scenes": ["Menu", "LevelSelect"]})");
        assets.Write("scenes/Menu.json", R"({"objects": [
          {"name": "GameManager", "components": [{"type": "GameManager"}]},
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "CreativePanel", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CreativePanel"}], "children": [
            {"name": "CreativeToggle", "components": [
              {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
              {"type": "Image"}, {"type": "EventTrigger"}, {"type": "CreativeToggle"}]}]}]})");
        assets.Write("scenes/LevelSelect.json", R"({"objects": [{"name": "Levels"}]})");
        assets.Write("data/GameSettings.json", std::string(R"({"type": "GameSettingsSO", "fields": {"IsDebugBuild": )") +
                                                   (debugBuild ? "true" : "false") +
                                                   R"(, "SelectedSceneLoadSettings": "Lists"}})");
        assets.Write("data/Lists.json", R"({"type": "SceneLoadSettingsSO", "fields": {
            "levelSelectScene": {"scenePath": "scenes/LevelSelect.json"},
            "gameSceneList": [{"scenePath": "scenes/LevelSelect.json"}]}})");
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        engine = std::make_unique<Engine>(options);
        RegisterFrameworkTypes(engine->Types());
        RegisterGameTypes(engine->Types());
        auto subscription = engine->Scenes().AddSceneLoadedListener([this](Scene& scene, LoadSceneMode) {
            if (scene.Name() == "LevelSelect") ++levelSelects;
        });
        _loaded = std::move(subscription);
        engine->Scenes().LoadScene("Menu");
        engine->Step();
    }

    // Holds the pointer down for `seconds`, then lifts it and runs a second more.
    void Hold(double seconds) {
        engine->InputState().SetPointerPosition(Vector2{100.0f, 100.0f});
        engine->InputState().SetPointerPressed(true);
        engine->RunFrames(static_cast<int>(seconds * 60.0 + 0.5));
        engine->InputState().SetPointerPressed(false);
        engine->RunFrames(60);
    }

    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
    int levelSelects = 0;

private:
    Subscription _loaded;
};

struct HoldCase {
    const char* name;
    std::vector<double> holds;
    int opened;
};

class CreativeToggleHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(CreativeToggleHold, OpensTheLevelSelectAfterThreeSecondsHeld) {
    CreativeProject project;
    for (double seconds : GetParam().holds) project.Hold(seconds);
    EXPECT_EQ(project.levelSelects, GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Cases, CreativeToggleHold,
                         ::testing::Values(HoldCase{"JustShort", {2.9}, 0}, HoldCase{"ThreeSeconds", {3.05}, 1},
                                           HoldCase{"ReleasedHoldsStartOver", {2.9, 2.9}, 0},
                                           HoldCase{"TenSecondsOpensOnce", {10.0}, 1}),
                         [](const ::testing::TestParamInfo<HoldCase>& param) { return param.param.name; });

TEST(CreativePanel, StaysAcrossLoadsWithDebugControlsAndIsGoneWithout) {
    CreativeProject on;
    on.Hold(3.05);
    ASSERT_EQ(on.levelSelects, 1);
    EXPECT_NE(on.engine->Find("/CreativePanel/CreativeToggle"), nullptr);

    CreativeProject off(false);
    EXPECT_EQ(off.engine->Find("/CreativePanel"), nullptr);
}

TEST(DebugFunctions, DebugButtonsStackDownFromTheTopLeftOnlyWithDebugControls) {
    test::LevelProject project;
    project.EnterLevel();
    int taps = 0;
    std::vector<float> heights;
    for (int priority = 0; priority < 3; ++priority) {
        GameObject* button = DebugFunctions::CreateDebugUIButton([&] { ++taps; }, priority);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Name(), "DebugButton");
        const RectTransform& rect = *button->GetComponent<RectTransform>();
        EXPECT_EQ(rect.AnchorMin(), (Vector2{0.0f, 1.0f}));
        EXPECT_EQ(rect.SizeDelta(), (Vector2{225.0f, 80.0f}));
        EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 60.0f);
        heights.push_back(rect.AnchoredPosition().y);
    }
    EXPECT_EQ(heights, (std::vector<float>{-120.0f, -210.0f, -300.0f}));

    project.engine->Loaded().Load<GameSettingsSO>("GameSettings")->IsDebugBuild = false;
    EXPECT_EQ(DebugFunctions::CreateDebugUIButton([] {}), nullptr);
}

TEST(DebugFunctions, CirclesLinesArrowsAndThrowPathsLieWhereTheySay) {
    Engine engine(test::QuietOptions());
    DebugDraw::Clear();
    DebugFunctions::DebugDrawCircle(Vector3{1.0f, 2.0f, 0.0f}, 2.0f, Color::Red, 4);
    const std::vector<DebugShape>& circle = DebugDraw::Shapes();
    ASSERT_EQ(circle.size(), 5u);
    EXPECT_LT((circle[0].a - Vector3{1.0f, 4.0f, 0.0f}).Magnitude(), 1e-5f);  // from the top
    EXPECT_LT((circle[0].b - Vector3{-1.0f, 2.0f, 0.0f}).Magnitude(), 1e-5f);  // a quarter on, anticlockwise
    EXPECT_LT((circle[4].a - circle[0].a).Magnitude(), 1e-5f);                 // the last chord repeats the first

    DebugDraw::Clear();
    DebugFunctions::DebugDrawLines(Vector3{10.0f, 0.0f, 0.0f}, 2.0f, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_EQ(DebugDraw::Shapes().size(), 2u);
    EXPECT_EQ(DebugDraw::Shapes()[1].a, (Vector3{12.0f, 0.0f, 0.0f}));
    EXPECT_EQ(DebugDraw::Shapes()[1].b, (Vector3{12.0f, 2.0f, 0.0f}));
    EXPECT_EQ(DebugDraw::Shapes()[1].color, Color::Black);

    const Vector3 gravity{0.0f, -9.81f, 0.0f};
    const std::vector<Vector3> path =
        DebugFunctions::ObliqueLaunchPath(Vector3{0, 0, 0}, Vector3{4.0f, 1.0f, 2.0f}, 3.0f, gravity);
    ASSERT_EQ(path.size(), 31u);
    EXPECT_LT((path.back() - Vector3{4.0f, 1.0f, 2.0f}).Magnitude(), 1e-3f);
    float top = 0.0f;
    for (const Vector3& point : path) top = std::max(top, point.y);
    EXPECT_NEAR(top, 3.0f, 0.05f);
    EXPECT_TRUE(DebugFunctions::ObliqueLaunchPath(Vector3{}, Vector3{0.0f, 5.0f, 0.0f}, 3.0f, gravity).empty());
}

}  // namespace
}  // namespace blush
