#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/window/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/app/window/XvfbDisplay.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::Frame;

struct EdgeCase {
    const char* name;
    int samples;
    bool smooth;
};

class WindowMultisample : public ::testing::TestWithParam<EdgeCase> {};

// A flat white square turned 30 degrees on the black background, in a scripted window: its
// slanted edges cut pixels in part, which only a multisampled frame shades in between.
TEST_P(WindowMultisample, EdgesBetweenTwoFlatColoursAreSmoothOnlyWhenMultisampled) {
    test::XvfbDisplay display;
    if (!display.Started()) GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    Engine engine{test::QuietOptions()};
    engine.MakeCurrent();
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0.0f, 0.0f, -3.0f});
    Camera* camera = eye->AddComponent<Camera>();
    camera->SetBackgroundColor(Color::Black);
    const std::unique_ptr<Mesh> square = MeshBuilder::Box({1.2f, 1.2f, 0.01f});
    const auto flat = std::make_unique<Material>("Unlit/Color");
    flat->SetColor(Color::White);
    GameObject* card = GameObject::Create("Square");
    card->transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    card->AddComponent<MeshFilter>()->SetSharedMesh(square.get());
    card->AddComponent<MeshRenderer>()->SetSharedMaterial(flat.get());

    WindowHost host{engine};
    WindowSettings settings = test::TestWindowSettings();
    settings.samples = GetParam().samples;
    std::string error;
    ASSERT_TRUE(test::OpenTestWindow(host, settings, WindowMode::Scripted, error)) << error;
    engine.Step();
    const Frame frame = test::ReadFrame(host);
    ASSERT_EQ(frame.width, test::kFrameWidth);

    const int inside = Frame::Brightness(frame.At(frame.width / 2, frame.height / 2));
    ASSERT_GT(inside, 600) << "the square's middle is white";
    ASSERT_EQ(Frame::Brightness(frame.At(2, 2)), 0) << "the corner is background";
    int between = 0;
    for (const Color32& pixel : frame.pixels) {
        const int brightness = Frame::Brightness(pixel);
        between += brightness > 30 && brightness < inside - 30 ? 1 : 0;
    }
    if (GetParam().smooth) {
        EXPECT_GE(host.Samples(), 2);
        // Most pixels the four edges (some 4 x 220 pixels long) cross take a shade between.
        EXPECT_GT(between, 400);
    } else {
        EXPECT_EQ(host.Samples(), 0);
        EXPECT_EQ(between, 0);
    }
}

// A played window draws on the display's own framebuffer: multisampled as asked, or with as
// many samples as the display gives when it cannot give as many.
TEST(WindowMultisamplePlayed, ThePlayedWindowIsMultisampledWithWhatTheDisplayGives) {
    test::XvfbDisplay display;
    if (!display.Started()) GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    Engine engine{test::QuietOptions()};
    WindowHost host{engine};
    WindowSettings settings;
    settings.fitToDesktop = false;
    std::string error;
    ASSERT_TRUE(test::OpenTestWindow(host, settings, WindowMode::Play, error)) << error;
    EXPECT_GE(host.Samples(), 2);
    host.Close();
    settings.samples = 64;
    ASSERT_TRUE(host.Open(settings, WindowMode::Play, error)) << error;
    EXPECT_GE(host.Samples(), 2);
    EXPECT_LT(host.Samples(), 64);
}

INSTANTIATE_TEST_SUITE_P(Samples, WindowMultisample,
                         ::testing::Values(EdgeCase{"FourSamples", 4, true}, EdgeCase{"None", 0, false}),
                         [](const ::testing::TestParamInfo<EdgeCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace blush
