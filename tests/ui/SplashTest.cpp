#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "tests/support/AssetFolder.h"
#include "tests/ui/PresentationEngine.h"
#include "tests/support/Recorder.h"
#include "ui/PresentationTypes.h"
#include "ui/splash/SplashLoadingScreen.h"

namespace blush {
namespace {

constexpr double kStep = 1.0 / 60.0;

// A splash scene: icon, product name and caption, with sweeps of `duration` seconds on the
// default (linear) curve; `fields` replaces the component's references.
class SplashScene {
public:
    static constexpr const char* kWired =
        R"("gameIconAnimation": "/Canvas/Icon", "productNameText": "/Canvas/Name", "loadingText": "/Canvas/Caption")";

    explicit SplashScene(const std::string& fields = kWired, const std::string& configs = "") {
        assets.Write("ProjectSettings.json", R"({"scenes": ["Splash"]})");
        assets.Write("materials/Sweep.json", R"({"shader": "UI/IconSweep", "floats": {"_Progression": 1}})");
        assets.Write("textures/Logo.json", R"({"width": 8, "height": 8, "fill": [1, 0, 1, 1]})");
        if (!configs.empty()) assets.Write("data/GameConfigs.json", configs);
        assets.Write("scenes/Splash.json", fmt::format(R"({{"objects": [
          {{"name": "Canvas", "components": [{{"type": "RectTransform"}}, {{"type": "Canvas"}},
            {{"type": "SplashLoadingScreen", "fields": {{"duration": 1, {}}}}}], "children": [
            {{"name": "Icon", "components": [{{"type": "RawImage", "fields": {{"material": "Sweep"}}}}]}},
            {{"name": "Name", "components": [{{"type": "Text", "fields": {{"text": "old"}}}}]}},
            {{"name": "Caption", "components": [{{"type": "Text"}}]}}]}}
        ]}})",
                                                        fields));
        engine = test::PresentationEngine(assets);
        log = std::make_unique<test::LogCapture>(*engine);
        engine->Scenes().LoadScene("Splash");
        created = engine->Clock().GameTime();
    }

    SplashLoadingScreen& Splash() { return *engine->FindObjectOfType<SplashLoadingScreen>(); }
    float Progression() { return Splash().gameIconAnimation->GetMaterial()->GetFloat(SplashLoadingScreen::kProgression); }
    double Since() const { return engine->Clock().GameTime() - created; }

    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<test::LogCapture> log;
    double created = 0.0;
};

TEST(SplashLoadingScreen, TheCaptionCyclesItsFourFramesEveryHalfSecondFromCreation) {
    SplashScene scene;
    EXPECT_EQ(scene.Splash().loadingText->text, "LOADING.");
    EXPECT_EQ(scene.Splash().currentIndex, 0);
    std::vector<std::pair<double, std::string>> changes;
    std::string shown = scene.Splash().loadingText->text;
    while (scene.Since() < 2.6) {
        scene.engine->Step();
        if (scene.Splash().loadingText->text != shown) {
            shown = scene.Splash().loadingText->text;
            changes.emplace_back(scene.Since(), shown);
        }
    }
    const std::vector<std::string> expected{"LOADING..", "LOADING...", "LOADING", "LOADING.", "LOADING.."};
    ASSERT_EQ(changes.size(), expected.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].second, expected[i]) << "change " << i;
        EXPECT_NEAR(changes[i].first, 0.5 * static_cast<double>(i + 1), kStep + 1e-9) << "change " << i;
    }
    EXPECT_EQ(scene.Splash().currentIndex, 1);
}

TEST(SplashLoadingScreen, TheIconHoldsThenSweepsFromOneToThreeThenFromMinusHalfToHalf) {
    SplashScene scene;
    const Material* shared = scene.Splash().gameIconAnimation->material.Get();
    struct Sample {
        double at;
        float value;
    };
    // With the linear curve and 1 s sweeps: 1 until 0.5 s, 1 -> 3 over 0.5..1.5 s, then -0.5 at
    // once until 2 s, -0.5 -> 0.5 over 2..3 s, and 1 again.
    const std::vector<Sample> expected{{0.25, 1.0f}, {0.45, 1.0f}, {1.0, 2.0f}, {1.25, 2.5f},  {1.7, -0.5f},
                                       {1.95, -0.5f}, {2.5, 0.0f}, {2.9, 0.4f}, {3.25, 1.0f}, {4.0, 2.0f}};
    for (const Sample& sample : expected) {
        while (scene.Since() < sample.at - 1e-9) scene.engine->Step();
        // A sweep may run up to two frames behind the clock (its delay and its end are each seen
        // a frame late).
        EXPECT_NEAR(scene.Progression(), sample.value, 2.0f * 3.0f * kStep) << "at " << sample.at << " s";
    }
    // The drop from the top of a sweep to -0.5 happens in one frame.
    SplashScene again;
    float previous = again.Progression();
    bool dropped = false;
    while (again.Since() < 1.8 && !dropped) {
        again.engine->Step();
        const float now = again.Progression();
        if (now < previous) {
            EXPECT_NEAR(previous, 3.0f, 1e-4f);
            EXPECT_EQ(now, -0.5f);
            dropped = true;
        }
        previous = now;
    }
    EXPECT_TRUE(dropped);
    // Only the icon's own copy of the material changes.
    EXPECT_EQ(shared->GetFloat(SplashLoadingScreen::kProgression), 1.0f);
    EXPECT_EQ(scene.log->Count(LogType::Error), 0);
}

TEST(SplashLoadingScreen, SetupShowsTheConfiguredIconAndTheProductNameInCapitals) {
    SplashScene scene(SplashScene::kWired,
                      R"({"type": "GameConfigsSO", "fields": {"productName": "Blush Beauty 2", "icon": "Logo"}})");
    scene.Splash().Setup();
    ASSERT_NE(scene.Splash().gameIconAnimation->texture.Get(), nullptr);
    EXPECT_EQ(scene.Splash().gameIconAnimation->texture->Name(), "Logo");
    EXPECT_EQ(scene.Splash().productNameText->text, "BLUSH BEAUTY 2");
}

TEST(SplashLoadingScreen, SetupWithoutAConfigurationChangesNothing) {
    SplashScene scene;
    scene.Splash().Setup();
    EXPECT_EQ(scene.Splash().gameIconAnimation->texture.Get(), nullptr);
    EXPECT_EQ(scene.Splash().productNameText->text, "old");
}

TEST(SplashLoadingScreen, AMissingCaptionOrIconIsLoggedOnceAndTheOtherStillRuns) {
    SplashScene noCaption(R"("gameIconAnimation": "/Canvas/Icon")");
    noCaption.engine->RunFrames(90);
    EXPECT_EQ(noCaption.log->Count(LogType::Error), 1);
    EXPECT_TRUE(noCaption.log->Contains(LogType::Error, "loadingText"));
    EXPECT_GT(noCaption.Progression(), 1.0f);

    SplashScene noIcon(R"("loadingText": "/Canvas/Caption")");
    noIcon.engine->RunFrames(40);
    EXPECT_EQ(noIcon.log->Count(LogType::Error), 1);
    EXPECT_TRUE(noIcon.log->Contains(LogType::Error, "gameIconAnimation"));
    EXPECT_EQ(noIcon.Splash().loadingText->text, "LOADING..");
    EXPECT_EQ(noIcon.log->Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace blush
