#include <gtest/gtest.h>

#include <string>

#include "app/window/WindowHost.h"
#include "engine/ui/RawImage.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/app/window/XvfbDisplay.h"
#include "ui/pixel/ScreenPointPixel.h"
#include "ui/pixel/ScreenPointPixelPlugin.h"

namespace blush {
namespace {

using test::FixtureScene;

// The screen in two halves of known colours, left and right; the sampler's swatch sits in the
// top left corner, away from the presses.
constexpr Color32 kLeft{200, 40, 90, 255};
constexpr Color32 kRight{30, 160, 220, 255};
constexpr Rect kLeftHalf{0.0f, 0.0f, test::kFrameWidth / 2.0f, static_cast<float>(test::kFrameHeight)};
constexpr Rect kRightHalf{test::kFrameWidth / 2.0f, 0.0f, test::kFrameWidth / 2.0f,
                          static_cast<float>(test::kFrameHeight)};
constexpr Rect kSwatch{0.0f, test::kFrameHeight - 64.0f, 64.0f, 64.0f};

class ScreenPointPixelWindow : public ::testing::TestWithParam<int> {};

TEST_P(ScreenPointPixelWindow, TheSampledColourIsTheScreensUnderTheTouch) {
    test::XvfbDisplay display;
    if (!display.Started()) GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    Engine engine{test::QuietOptions()};
    engine.MakeCurrent();
    ScreenPointPixelPlugin::Current().UseLibraryIn(BLUSH_PLUGIN_DIR);
    WindowHost host{engine};
    WindowSettings settings = test::TestWindowSettings();
    settings.samples = GetParam();
    std::string error;
    ASSERT_TRUE(test::OpenTestWindow(host, settings, WindowMode::Scripted, error)) << error;

    RectTransform& canvas = RectTransform::Create("Canvas");
    canvas.gameObject().AddComponent<Canvas>();
    FixtureScene::Box("Left", kLeftHalf, canvas).gameObject().AddComponent<Image>()->color = kLeft.ToColor();
    FixtureScene::Box("Right", kRightHalf, canvas).gameObject().AddComponent<Image>()->color = kRight.ToColor();
    RawImage* swatch = FixtureScene::Box("Swatch", kSwatch, canvas).gameObject().AddComponent<RawImage>();
    swatch->raycastTarget = false;
    GameObject* samplerObject = GameObject::Create("Sampler");
    samplerObject->SetActive(false);
    auto* sampler = samplerObject->AddComponent<ScreenPointPixel>();
    sampler->rawImageColor = swatch;
    samplerObject->SetActive(true);
    EXPECT_EQ(sampler->width, test::kFrameWidth);
    EXPECT_EQ(sampler->height, test::kFrameHeight);

    Input& input = engine.InputState();
    input.SetPointerPosition({270.6f, 300.4f});
    input.SetPointerPressed(true);
    engine.RunFrames(3);
    EXPECT_EQ(swatch->color, kRight.ToColor());

    input.SetPointerPosition({90.2f, 500.9f});
    engine.RunFrames(3);
    EXPECT_EQ(swatch->color, kLeft.ToColor());
    EXPECT_EQ((Color32{sampler->screenData[0], sampler->screenData[1], sampler->screenData[2],
                       sampler->screenData[3]}),
              kLeft);
}

INSTANTIATE_TEST_SUITE_P(Samples, ScreenPointPixelWindow, ::testing::Values(4, 0),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return param.param == 0 ? std::string("None") : std::to_string(param.param) + "Samples";
                         });

}  // namespace
}  // namespace blush
