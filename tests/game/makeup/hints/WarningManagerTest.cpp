#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/flow/EventManager.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/hints/ParticlePosition.h"
#include "game/makeup/hints/TaskManager.h"
#include "game/makeup/hints/WarningManager.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

constexpr int kFramesPerSecond = 60;
const Color kLipsColor{0.9f, 0.1f, 0.3f, 1.0f};
const Color kCheekColor{0.95f, 0.6f, 0.5f, 1.0f};

// A face with two regions on one renderer: slot 0 is measured, slot 1 is the lips' hint
// overlay and slot 2 the cheeks'. The region manager only holds the list here: its own
// handlers (camera moves, paint layers) are switched off, as they are not under test.
class HintOverlay : public ::testing::Test {
protected:
    HintOverlay() {
        hub = GameObject::Create("EventManager")->AddComponent<EventManager>();
        for (Material* material : {&skin, &lipsTip, &cheekTip}) material->SetColor(Color::White);
        face = GameObject::Create("Face")->AddComponent<MeshRenderer>();
        face->SetSharedMaterials({&skin, &lipsTip, &cheekTip});
        regions = GameObject::Create("Regions")->AddComponent<CharPositionManager>();
        regions->SetEnabled(false);
        AddRegion(CharPosition::Lips, kLipsColor, 1);
        AddRegion(CharPosition::Cheek, kCheekColor, 2);
        warnings = GameObject::Create("Warnings")->AddComponent<WarningManager>();
    }

    void AddRegion(CharPosition type, const Color& color, int tipIndex) {
        PaintableObject region;
        region.Color = color;
        region.Renderer = face;
        region.MatIndex = 0;
        region.Type = type;
        region.TipIndex = tipIndex;
        regions->PaintableObjects().push_back(region);
    }

    Color Overlay(int slot) { return face->materials()[static_cast<std::size_t>(slot)]->color(); }
    float OverlayAlpha(int slot) { return Overlay(slot).a; }

    // Runs `frames` frames; the overlay alpha of `slot` in each.
    std::vector<float> Run(int frames, int slot) {
        std::vector<float> alphas;
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            alphas.push_back(OverlayAlpha(slot));
        }
        return alphas;
    }
    static bool AllHidden(const std::vector<float>& alphas) {
        for (float alpha : alphas) {
            if (alpha != 0.0f) return false;
        }
        return true;
    }
    // Runs until the overlay of `slot` shows (at most `limit` frames); the frames it took, or -1.
    int FramesUntilShown(int slot, int limit) {
        for (int i = 1; i <= limit; ++i) {
            engine.Step();
            if (OverlayAlpha(slot) > 0.0f) return i;
        }
        return -1;
    }
    // The blink a player sees at this frame: the target colour, alpha ping-ponging 0 to 0.9.
    Color ExpectedBlink(const Color& target) const {
        const float alpha = Mathf::PingPong(static_cast<float>(engine.Clock().GameTime() * 2.1), 0.9f);
        return Color{target.r, target.g, target.b, alpha};
    }
    void Press(bool held) { engine.InputState().SetPointerPressed(held); }

    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    Material skin;
    Material lipsTip;
    Material cheekTip;
    EventManager* hub = nullptr;
    MeshRenderer* face = nullptr;
    CharPositionManager* regions = nullptr;
    WarningManager* warnings = nullptr;
};

TEST_F(HintOverlay, EveryOverlayIsHiddenAtStartAndNothingBlinksBeforeTheMakeUpStarts) {
    engine.Step();
    EXPECT_EQ(OverlayAlpha(1), 0.0f);
    EXPECT_EQ(OverlayAlpha(2), 0.0f);
    ExpectNear(Overlay(1), Color{1.0f, 1.0f, 1.0f, 0.0f});  // only the alpha is faded
    EXPECT_EQ(OverlayAlpha(0), 1.0f);                        // the measured material is left alone
    EXPECT_TRUE(AllHidden(Run(5 * kFramesPerSecond, 1)));
    EXPECT_FALSE(warnings->IsStarted());
}

TEST_F(HintOverlay, AfterTwoIdleSecondsTheCurrentOverlayBlinksInTheTargetColour) {
    engine.Step();
    hub->InvokeStartMakeUp();
    EXPECT_TRUE(AllHidden(Run(114, 1)));  // 1.9 s
    const int shownAfter = FramesUntilShown(1, 18);
    ASSERT_NE(shownAfter, -1) << "no blink by 2.2 s without a touch";
    EXPECT_TRUE(warnings->IsBlinking());
    // From then on, every frame shows the ping-pong of the game time, up to 0.9 and back.
    float highest = 0.0f;
    for (int i = 0; i < kFramesPerSecond; ++i) {
        engine.Step();
        ExpectNear(Overlay(1), ExpectedBlink(kLipsColor));
        highest = std::max(highest, OverlayAlpha(1));
    }
    EXPECT_GT(highest, 0.85f);
    EXPECT_LE(highest, 0.9f);
    EXPECT_EQ(OverlayAlpha(2), 0.0f);  // the other region's overlay stays hidden
}

TEST_F(HintOverlay, ATouchHidesTheHintAtOnceAndItReturnsOnlyAfterAFurtherTwoSeconds) {
    engine.Step();
    hub->InvokeStartMakeUp();
    ASSERT_NE(FramesUntilShown(1, 3 * kFramesPerSecond), -1);
    engine.Step();  // well inside the blink: the alpha is above 0
    ASSERT_GT(OverlayAlpha(1), 0.0f);

    Press(true);
    engine.Step();
    EXPECT_EQ(OverlayAlpha(1), 0.0f);
    ExpectNear(Overlay(1), Color{kLipsColor.r, kLipsColor.g, kLipsColor.b, 0.0f});
    EXPECT_FALSE(warnings->IsBlinking());
    EXPECT_TRUE(AllHidden(Run(5 * kFramesPerSecond, 1)));  // held: never blinks

    Press(false);
    EXPECT_TRUE(AllHidden(Run(114, 1)));  // 1.9 s after the release
    EXPECT_NE(FramesUntilShown(1, 18), -1);
}

TEST_F(HintOverlay, ARegionChangeHidesThePreviousOverlayAndTheNextWaitsTheFullTwoSeconds) {
    engine.Step();
    hub->InvokeStartMakeUp();
    ASSERT_NE(FramesUntilShown(1, 3 * kFramesPerSecond), -1);
    engine.Step();
    ASSERT_GT(OverlayAlpha(1), 0.0f);

    hub->InvokeChangeCharPosition(CharPosition::Cheek);
    EXPECT_EQ(warnings->Index(), 1);
    EXPECT_EQ(OverlayAlpha(1), 0.0f);
    EXPECT_FALSE(warnings->IsBlinking());
    EXPECT_TRUE(AllHidden(Run(114, 2)));
    EXPECT_EQ(OverlayAlpha(1), 0.0f);
    ASSERT_NE(FramesUntilShown(2, 18), -1);
    for (int i = 0; i < 30; ++i) {
        engine.Step();
        ExpectNear(Overlay(2), ExpectedBlink(kCheekColor));
        EXPECT_EQ(OverlayAlpha(1), 0.0f);
    }
}

TEST_F(HintOverlay, PastTheLastRegionNothingBlinks) {
    engine.Step();
    hub->InvokeStartMakeUp();
    hub->InvokeChangeCharPosition(CharPosition::Cheek);
    hub->InvokeChangeCharPosition(CharPosition::Eyes);
    EXPECT_EQ(warnings->Index(), 2);
    EXPECT_EQ(OverlayAlpha(2), 0.0f);
    EXPECT_TRUE(AllHidden(Run(4 * kFramesPerSecond, 1)));
    EXPECT_EQ(OverlayAlpha(2), 0.0f);
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Exception), 0);
}

class HintOverlayEnd : public HintOverlay, public ::testing::WithParamInterface<const char*> {};

TEST_P(HintOverlayEnd, TheLevelsEndHidesTheHintForGood) {
    engine.Step();
    hub->InvokeStartMakeUp();
    ASSERT_NE(FramesUntilShown(1, 3 * kFramesPerSecond), -1);
    engine.Step();
    ASSERT_GT(OverlayAlpha(1), 0.0f);

    if (std::string(GetParam()) == "EndGameStart") {
        hub->InvokeEndGameStart();
    } else {
        hub->InvokeFailGame();
    }
    EXPECT_EQ(OverlayAlpha(1), 0.0f);
    EXPECT_FALSE(warnings->IsStarted());
    EXPECT_TRUE(AllHidden(Run(5 * kFramesPerSecond, 1)));
}

INSTANTIATE_TEST_SUITE_P(Events, HintOverlayEnd, ::testing::Values("EndGameStart", "FailGame"));

TEST_F(HintOverlay, ARegionWithoutAnOverlayIsReportedOnceAndTheNextRegionStillBlinks) {
    regions->PaintableObjects()[0].TipIndex = 7;
    engine.Step();
    hub->InvokeStartMakeUp();
    // Nothing blinks: no region names slot 1 now, so it keeps its own alpha; slot 2 waits.
    for (int i = 0; i < 3 * kFramesPerSecond; ++i) {
        engine.Step();
        ASSERT_EQ(OverlayAlpha(1), 1.0f);
        ASSERT_EQ(OverlayAlpha(2), 0.0f);
    }
    hub->InvokeChangeCharPosition(CharPosition::Cheek);
    EXPECT_NE(FramesUntilShown(2, 3 * kFramesPerSecond), -1);

    int reports = 0;
    for (const auto& line : log.lines) {
        if (line.text.find("region 0 has no hint overlay") != std::string::npos) {
            EXPECT_EQ(line.type, LogType::Error);
            ++reports;
        }
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(log.Count(LogType::Exception), 0);
}

TEST(HintOverlayScene, WithoutARegionManagerTheHintStaysOffWithOneError) {
    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    EventManager* hub = GameObject::Create("EventManager")->AddComponent<EventManager>();
    WarningManager* warnings = GameObject::Create("Warnings")->AddComponent<WarningManager>();
    engine.Step();
    hub->InvokeStartMakeUp();
    hub->InvokeChangeCharPosition(CharPosition::Cheek);
    engine.RunFrames(3 * kFramesPerSecond);
    EXPECT_FALSE(warnings->IsBlinking());
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "no CharPositionManager"));
    EXPECT_EQ(log.Count(LogType::Exception), 0);
}

// The hint pieces as a level scene file sets them up, with the level's own region manager.
TEST(HintOverlayScene, ASceneFileWiresTheHintTheTaskListAndThePuffsByName) {
    test::AssetFolder assets;
    assets.Write("ProjectSettings.json", R"({"scenes": ["Hints"], "layers": {"Body": 9}})");
    assets.Write("materials/Skin.json", R"({"colors": {"_Color": [1, 1, 1, 1]}})");
    assets.Write("materials/LipsTip.json", R"({"colors": {"_Color": [1, 1, 1, 1]}})");
    assets.Write("scenes/Hints.json", R"({"objects": [
      {"name": "EventManager", "components": [{"type": "EventManager"}]},
      {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "MakeUpCam", "components": [{"type": "StartCam"}]},
      {"name": "LipsStation"},
      {"name": "Face", "components": [{"type": "MeshRenderer", "fields": {"materials": ["Skin", "LipsTip"]}}]},
      {"name": "Regions", "components": [{"type": "CharPositionManager", "fields": {"_paintableObjects": [
         {"Color": [0.9, 0.1, 0.3, 1], "Renderer": "/Face", "MatIndex": 0, "CamPosition": "/LipsStation",
          "Type": "Lips", "TipIndex": 1}]}}]},
      {"name": "Hints", "components": [{"type": "WarningManager"}, {"type": "ParticleManager"}]},
      {"name": "TaskList", "components": [{"type": "TaskManager"}], "children": [
        {"name": "Lips", "components": [{"type": "Text"}], "children": [
          {"name": "Tick", "components": [{"type": "Order", "fields": {"_orderNumber": 1}}]}]},
        {"name": "Eyes", "components": [{"type": "Text"}], "children": [
          {"name": "Tick", "components": [{"type": "Order", "fields": {"_orderNumber": 0}}]}]}]},
      {"name": "Marker", "components": [{"type": "ParticlePosition"}]}
    ]})");
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine{options};
    test::LogCapture log{engine};
    RegisterFrameworkTypes(engine.Types());
    RegisterGameTypes(engine.Types());
    ASSERT_TRUE(engine.Scenes().LoadScene("Hints"));
    engine.Step();

    TaskManager* tasks = engine.FindObjectOfType<TaskManager>();
    ASSERT_NE(tasks, nullptr);
    // Slots follow the order numbers, not the sibling order.
    EXPECT_TRUE(tasks->Tasks()[0] == tasks->transform().Find("Eyes/Tick")->GetGameObject());
    EXPECT_TRUE(tasks->Tasks()[1] == tasks->transform().Find("Lips/Tick")->GetGameObject());

    engine.FindObjectOfType<EventManager>()->InvokeStartMakeUp();
    engine.RunFrames(2 * kFramesPerSecond + 10);
    Renderer* face = engine.Find("Face")->GetComponent<Renderer>();
    const Color overlay = face->materials()[1]->color();
    EXPECT_GT(overlay.a, 0.0f);
    EXPECT_NEAR(overlay.r, 0.9f, 1e-5f);
    EXPECT_EQ(face->materials()[0]->color(), Color::White);
    EXPECT_NE(engine.Find("Marker")->GetComponent<ParticlePosition>(), nullptr);
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace blush
