#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventTrigger.h"
#include "framework/FrameworkTypes.h"
#include "framework/input/EventTriggerExtensions.h"
#include "game/GameTypes.h"
#include "game/flow/LevelManager.h"
#include "tests/support/AssetFolder.h"
#include "tests/ui/PresentationEngine.h"
#include "tests/support/Recorder.h"
#include "ui/PresentationTypes.h"
#include "ui/tapfeedback/TapFeedback.h"
#include "ui/tapfeedback/TapFeedbackController.h"

namespace blush {
namespace {

// A 720x1280 screen with the tap feedback on a canvas scaled by 0.5 (a 1440x2560 reference),
// so UI units and pixels differ; the ring template is `ring` (an inactive raw image with a
// TapFeedback by default).
class Taps {
public:
    static constexpr const char* kRing = R"({"name": "Ring", "active": false, "components": [
        {"type": "RectTransform"}, {"type": "RawImage", "fields": {"material": "Ring", "raycastTarget": false}},
        {"type": "TapFeedback"}]})";

    explicit Taps(const std::string& ring = kRing, const std::string& controllerFields = R"("particleTemplate": "Ring")") {
        assets.Write("ProjectSettings.json", R"({"scenes": ["Taps"]})");
        assets.Write("materials/Ring.json", R"({"shader": "UI/TapRing", "floats": {"_R": 0}})");
        assets.Write("prefabs/Ring.json", ring);
        assets.Write("scenes/Taps.json", fmt::format(R"({{"objects": [
          {{"name": "EventSystem", "components": [{{"type": "EventSystem"}}]}},
          {{"name": "Screen", "components": [{{"type": "RectTransform"}}, {{"type": "Canvas"}}], "children": [
            {{"name": "TapToStart", "components": [
              {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}}},
              {{"type": "Image"}}, {{"type": "EventTrigger"}}]}}]}},
          {{"name": "TapFeedback", "components": [{{"type": "RectTransform"}}, {{"type": "Canvas", "fields": {{"sortingOrder": 30}}}},
            {{"type": "CanvasScaler", "fields": {{"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1440, 2560]}}}},
            {{"type": "TapFeedbackController", "fields": {{"particleColor": [10, 20, 30, 255], {}}}}}]}}
        ]}})",
                                                     controllerFields));
        engine = test::PresentationEngine(assets);
        log = std::make_unique<test::LogCapture>(*engine);
        engine->Scenes().LoadScene("Taps");
        engine->Step();
    }

    TapFeedbackController& Controller() { return *engine->FindObjectOfType<TapFeedbackController>(); }
    std::vector<TapFeedback*> Effects() {
        std::vector<TapFeedback*> effects;
        for (const Ref<TapFeedback>& effect : Controller().particleList) effects.push_back(effect.Get());
        return effects;
    }
    // A press at a screen pixel (one frame down, one frame up).
    void Press(float x, float y) {
        engine->InputState().SetPointerPosition(Vector2{x, y});
        engine->InputState().SetPointerPressed(true);
        engine->Step();
        engine->InputState().SetPointerPressed(false);
        engine->Step();
    }
    std::vector<TapFeedback*> Shown() {
        std::vector<TapFeedback*> shown;
        for (TapFeedback* effect : Effects()) {
            if (effect->gameObject().ActiveSelf()) shown.push_back(effect);
        }
        return shown;
    }
    static float Radius(const TapFeedback& effect) { return effect.OwnMaterial()->GetFloat(TapFeedback::kRadius); }

    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<test::LogCapture> log;
};

TEST(TapFeedback, MakesTenTintedRingsWithTheirOwnMaterialsUnderTheController) {
    Taps taps;
    const std::vector<TapFeedback*> effects = taps.Effects();
    ASSERT_EQ(effects.size(), 10u);
    EXPECT_EQ(taps.Controller().particleQueue.size(), 10u);
    const Material* shared = effects[0]->GetComponent<RawImage>()->material.Get();
    for (TapFeedback* effect : effects) {
        EXPECT_EQ(effect->transform().Parent(), &taps.Controller().transform());
        EXPECT_FALSE(effect->gameObject().ActiveSelf());
        ASSERT_NE(effect->OwnMaterial(), nullptr);
        EXPECT_NE(effect->OwnMaterial(), shared);
        EXPECT_EQ(effect->GetComponent<RawImage>()->GetMaterial(), effect->OwnMaterial());
        EXPECT_EQ(effect->OwnMaterial()->GetColor(TapFeedback::kTint), (Color32{10, 20, 30, 255}.ToColor()));
        EXPECT_EQ(taps.Radius(*effect), 0.0f);
        EXPECT_EQ(effect->GetComponent<RectTransform>()->SizeDelta(), (Vector2{300.0f, 300.0f}));
    }
    EXPECT_EQ(taps.log->Count(LogType::Error), 0);
}

TEST(TapFeedback, PressesWhileALevelIsPlayingShowNothingAndBeforeOrAfterItARingAtThePress) {
    Taps taps;
    LevelManager::SetIsLevelPlaying(true);
    taps.Press(100.0f, 200.0f);
    EXPECT_TRUE(taps.Shown().empty());

    LevelManager::SetIsLevelPlaying(false);
    taps.Press(100.0f, 200.0f);
    const std::vector<TapFeedback*> shown = taps.Shown();
    ASSERT_EQ(shown.size(), 1u);
    // World positions are pixels on the overlay canvas, whatever its scale; the layout keeps
    // the ring there, and its 300 UI units are 150 pixels on this canvas.
    taps.engine->RunFrames(3);
    const auto corners = shown[0]->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(shown[0]->transform().Position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(shown[0]->transform().Position().y, 200.0f, 1e-3f);
    EXPECT_NEAR(corners[2].x - corners[0].x, 150.0f, 1e-3f);
}

TEST(TapFeedback, ThePressThatStartsTheLevelStillShowsItsRing) {
    // A full-screen tap-to-start that starts the level from the UI's dispatch of the press,
    // before any Update, as the in-game screen does.
    Taps taps;
    GameObject* tapToStart = GameObject::Find("TapToStart");
    ASSERT_NE(tapToStart, nullptr);
    EventTriggerExtensions::AddListener(*tapToStart->GetComponent<EventTrigger>(), EventTriggerType::PointerDown,
                                        [](PointerEventData&) {
                                            if (!LevelManager::IsLevelPlaying()) LevelManager::StartLevel();
                                        });
    taps.Press(300.0f, 400.0f);
    EXPECT_TRUE(LevelManager::IsLevelPlaying());
    EXPECT_EQ(taps.Shown().size(), 1u);
    taps.Press(300.0f, 400.0f);
    EXPECT_EQ(taps.Shown().size(), 1u) << "the next press is made while the level plays";
}

TEST(TapFeedback, PlaysTheTenEffectsInTurnAndTheEleventhPressReusesTheFirst) {
    Taps taps;
    const std::vector<TapFeedback*> effects = taps.Effects();
    ASSERT_EQ(effects.size(), 10u);
    for (int i = 0; i < 11; ++i) {
        const float x = 50.0f + 40.0f * static_cast<float>(i);
        taps.Press(x, 600.0f);
        TapFeedback* expected = effects[static_cast<std::size_t>(i % 10)];
        EXPECT_TRUE(expected->gameObject().ActiveSelf()) << "press " << i;
        EXPECT_NEAR(expected->transform().Position().x, x, 1e-3f) << "press " << i;
        EXPECT_EQ(taps.Shown().size(), static_cast<std::size_t>(std::min(i + 1, 10))) << "press " << i;
    }
    // The reused ring starts over: two frames in, not eleven presses' worth.
    EXPECT_LT(effects[0]->CurrentTime(), 0.05f);
    EXPECT_EQ(taps.Controller().particleQueue.front(), effects[1]);
}

TEST(TapFeedback, TheRadiusRisesLinearlyOverTheAnimationTimeThenTheRingHides) {
    Taps linear(Taps::kRing, R"("particleTemplate": "Ring", "animationTime": 1)");
    TapFeedback* ring = linear.Effects().at(0);
    linear.engine->InputState().SetPointerPressed(true);
    linear.engine->Step();
    linear.engine->InputState().SetPointerPressed(false);
    const double start = linear.engine->Clock().GameTime();
    float last = Taps::Radius(*ring);
    EXPECT_GT(last, 0.0f);
    EXPECT_LT(last, 0.05f);
    while (ring->gameObject().ActiveSelf() && linear.engine->Clock().GameTime() - start < 2.0) {
        linear.engine->Step();
        if (!ring->gameObject().ActiveSelf()) break;
        const float radius = Taps::Radius(*ring);
        const double elapsed = linear.engine->Clock().GameTime() - start;
        EXPECT_NEAR(radius, std::min(elapsed + 1.0 / 60.0, 1.0), 1e-3) << "at " << elapsed << " s";
        EXPECT_GT(radius, last);
        last = radius;
    }
    EXPECT_NEAR(last, 1.0f, 0.02f);
    EXPECT_NEAR(linear.engine->Clock().GameTime() - start, 1.0, 2.5 / 60.0);
    EXPECT_FALSE(ring->gameObject().ActiveSelf());
    EXPECT_EQ(Taps::Radius(*ring), 0.0f);
    EXPECT_EQ(ring->CurrentTime(), 0.0f);
}

TEST(TapFeedback, UpdateParticlesReinitialisesEveryEffectFromTheController) {
    Taps taps;
    TapFeedbackController& controller = taps.Controller();
    controller.particleColor = Color32{255, 0, 0, 128};
    controller.size = 120.0f;
    controller.UpdateParticles();
    for (TapFeedback* effect : taps.Effects()) {
        EXPECT_EQ(effect->OwnMaterial()->GetColor(TapFeedback::kTint), (Color32{255, 0, 0, 128}.ToColor()));
        EXPECT_EQ(effect->GetComponent<RectTransform>()->SizeDelta(), (Vector2{120.0f, 120.0f}));
    }
    // The short form sets only the time and the size, and resets the radius.
    TapFeedback& first = *taps.Effects()[0];
    first.OwnMaterial()->SetFloat(TapFeedback::kRadius, 0.7f);
    first.InitParticle(0.5f, 80.0f);
    EXPECT_EQ(Taps::Radius(first), 0.0f);
    EXPECT_EQ(first.OwnMaterial()->GetColor(TapFeedback::kTint), (Color32{255, 0, 0, 128}.ToColor()));
    EXPECT_EQ(first.GetComponent<RectTransform>()->SizeDelta(), (Vector2{80.0f, 80.0f}));
}

struct DamagedTemplate {
    const char* name;
    std::string ring;
    std::string fields;
    const char* error;
};

class TapFeedbackDamaged : public ::testing::TestWithParam<DamagedTemplate> {};

TEST_P(TapFeedbackDamaged, LogsOneErrorAndPressesShowNothing) {
    const DamagedTemplate& c = GetParam();
    Taps taps(c.ring, c.fields);
    taps.Press(100.0f, 100.0f);
    EXPECT_TRUE(taps.Controller().particleList.empty());
    EXPECT_TRUE(taps.Controller().particleQueue.empty());
    EXPECT_TRUE(taps.log->Contains(LogType::Error, c.error));
    EXPECT_EQ(taps.log->Count(LogType::Error), 1);
    EXPECT_EQ(taps.log->Count(LogType::Exception), 0);
}

TEST(TapFeedback, TheShippedLevelShowsARingForItsStartTapAndNoneWhileItPlays) {
    Engine engine(test::QuietOptions());
    RegisterFrameworkTypes(engine.Types());
    RegisterGameTypes(engine.Types());
    RegisterPresentationTypes(engine.Types());
    test::LogCapture log(engine);
    engine.Scenes().LoadScene("GameScene1");
    engine.RunFrames(30);
    TapFeedbackController* controller = engine.FindObjectOfType<TapFeedbackController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->particleList.size(), 10u);
    auto press = [&engine](float x, float y) {
        engine.InputState().SetPointerPosition(Vector2{x, y});
        engine.InputState().SetPointerPressed(true);
        engine.Step();
        engine.InputState().SetPointerPressed(false);
        engine.Step();
    };
    press(360.0f, 384.0f);
    EXPECT_TRUE(LevelManager::IsLevelPlaying());
    TapFeedback& first = *controller->particleList[0];
    EXPECT_TRUE(first.gameObject().ActiveSelf());
    EXPECT_NEAR(first.transform().Position().x, 360.0f, 1e-3f);
    EXPECT_NEAR(first.transform().Position().y, 384.0f, 1e-3f);
    EXPECT_GT(Taps::Radius(first), 0.0f);
    press(200.0f, 300.0f);
    EXPECT_FALSE(controller->particleList[1]->gameObject().ActiveSelf());
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Exception), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TapFeedbackDamaged,
    ::testing::Values(DamagedTemplate{"NoTemplate", Taps::kRing, R"("size": 300)", "no particleTemplate"},
                      DamagedTemplate{"NoTapFeedback", R"({"name": "Ring", "components": [{"type": "RawImage"}]})",
                                      R"("particleTemplate": "Ring")", "has no TapFeedback"},
                      DamagedTemplate{"NoRawImage", R"({"name": "Ring", "active": false, "components": [{"type": "TapFeedback"}]})",
                                      R"("particleTemplate": "Ring")", "needs a RawImage"}),
    [](const ::testing::TestParamInfo<DamagedTemplate>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace blush

