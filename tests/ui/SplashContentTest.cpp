#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/flow/GameConfigsSO.h"
#include "tests/support/Recorder.h"
#include "ui/PresentationTypes.h"
#include "ui/loading/LoadingSphereAnimation.h"
#include "ui/loading/LoadingSquareAnimation.h"
#include "ui/splash/SplashLoadingScreen.h"

namespace blush {
namespace {

// The analytics SDK's component, which the first scene places and this suite does not link.
class SdkStandIn final : public Component {};

// One of the game's own scenes, loaded from the shipped assets and run for a few frames.
class ShippedScreen {
public:
    explicit ShippedScreen(const std::string& scene) : engine(test::QuietOptions()), log(engine) {
        RegisterFrameworkTypes(engine.Types());
        RegisterGameTypes(engine.Types());
        RegisterPresentationTypes(engine.Types());
        engine.Types().RegisterComponent<SdkStandIn>("Vesk");
        engine.Scenes().LoadScene(scene);
        engine.RunFrames(10);
    }

    std::vector<std::string> Problems() const {
        std::vector<std::string> found;
        for (const auto& line : log.lines) {
            if (line.type == LogType::Error || line.type == LogType::Exception || line.type == LogType::Warning)
                found.push_back(line.text);
        }
        return found;
    }

    Engine engine;
    test::LogCapture log;
};

TEST(SplashContent, TheFirstSceneShowsTheConfiguredIconWithItsSweepTheProductNameAndTheCaption) {
    ShippedScreen screen("Splash");
    EXPECT_TRUE(screen.Problems().empty()) << screen.Problems().front();
    const auto splashes = screen.engine.FindObjectsOfType<SplashLoadingScreen>();
    ASSERT_EQ(splashes.size(), 1u);
    SplashLoadingScreen& splash = *splashes[0];
    ASSERT_TRUE(splash.gameIconAnimation && splash.productNameText && splash.loadingText);
    EXPECT_EQ(splash.loadingText->text, "LOADING.");
    EXPECT_GT(splash.duration, 0.0f);
    ASSERT_NE(splash.gameIconAnimation->texture.Get(), nullptr);
    ASSERT_NE(splash.gameIconAnimation->GetMaterial(), nullptr);
    EXPECT_EQ(splash.gameIconAnimation->GetMaterial()->Shader(), "UI/IconSweep");
    EXPECT_EQ(splash.gameIconAnimation->GetMaterial()->GetFloat(SplashLoadingScreen::kProgression), 1.0f);

    // The scene is set up from the game configuration: Setup changes nothing.
    const Ref<GameConfigsSO> configs = GameConfigsSO::GetGameConfigsSO();
    ASSERT_TRUE(configs);
    ASSERT_TRUE(configs->icon);
    const Texture* shown = splash.gameIconAnimation->texture.Get();
    const std::string name = splash.productNameText->text;
    splash.Setup();
    EXPECT_EQ(splash.gameIconAnimation->texture.Get(), shown);
    EXPECT_EQ(shown, configs->icon.Get());
    EXPECT_EQ(splash.productNameText->text, name);
    EXPECT_EQ(name, "BLUSH");
}

TEST(SplashContent, TheLoadingSceneRunsBothIndicatorsBesideItsCaption) {
    ShippedScreen screen("Loading");
    EXPECT_TRUE(screen.Problems().empty()) << screen.Problems().front();
    const auto squares = screen.engine.FindObjectsOfType<LoadingSquareAnimation>();
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_GE(squares[0]->colors.size(), 2u);
    ASSERT_EQ(squares[0]->images.size(), 4u);
    for (const Ref<Image>& square : squares[0]->images) {
        ASSERT_TRUE(square);
        EXPECT_EQ(square->color, squares[0]->colors[0]);
    }
    const auto dots = screen.engine.FindObjectsOfType<LoadingSphereAnimation>();
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0]->rectTransforms.size(), 5u);
    EXPECT_GT(dots[0]->maxDistance, 0.0f);
    bool caption = false;
    for (const Text* text : screen.engine.FindObjectsOfType<Text>()) caption = caption || text->text == "LOADING";
    EXPECT_TRUE(caption);
}

}  // namespace
}  // namespace blush
