#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/window/WindowHost.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectMask2D.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/app/window/XvfbDisplay.h"

namespace blush {
namespace {

using test::FixtureScene;
using test::Frame;

// An unmasked blue image, then a masked panel with a tall green image that reaches far beyond
// it, on an overlay canvas over the window's black clear (no camera), and an immediate-mode
// GUI button over them all. The clipped image is the last graphic, so the button shows whether
// the scissor is off again when the canvases are drawn.
constexpr Rect kPanel{100.0f, 200.0f, 160.0f, 120.0f};
constexpr Rect kTall{40.0f, 50.0f, 280.0f, 420.0f};
constexpr Rect kBefore{20.0f, 540.0f, 80.0f, 60.0f};
// In GUI coordinates (from the top left): x 260 to 320 and y 560 to 600 on the screen.
constexpr Rect kGuiButton{260.0f, 40.0f, 60.0f, 40.0f};
constexpr Rect kGuiButtonOnScreen{260.0f, 560.0f, 60.0f, 40.0f};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

class GuiButton : public Component {
public:
    void OnGUI() override { Gui::Button(kGuiButton, ""); }
};

struct SampleCase {
    const char* name;
    int samples;
};

class RectMaskWindow : public ::testing::TestWithParam<SampleCase> {};

// Whether a pixel lies within one pixel of the panel's edge: the software renderer scissors a
// multisampled frame by samples there, so those pixels may show part of the colour.
bool OnPanelEdge(int x, int y) {
    const auto near = [](int pixel, float edge) { return std::abs(pixel + 0.5f - edge) < 1.0f; };
    const bool acrossX = x + 1 >= kPanel.XMin() && x <= kPanel.XMax();
    const bool acrossY = y + 1 >= kPanel.YMin() && y <= kPanel.YMax();
    return (acrossY && (near(x, kPanel.XMin()) || near(x, kPanel.XMax()))) ||
           (acrossX && (near(y, kPanel.YMin()) || near(y, kPanel.YMax())));
}

// The pixels that differ from `expected` at each point (none: any colour), leaving out the
// panel's edge.
template <class Expected>
int Mismatches(const Frame& frame, Expected&& expected) {
    int wrong = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (OnPanelEdge(x, y))
                continue;
            const Vector2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const std::optional<Color32> wanted = expected(centre);
            wrong += !wanted || frame.At(x, y) == *wanted ? 0 : 1;
        }
    }
    return wrong;
}

TEST_P(RectMaskWindow, AMaskedImageShowsOnlyInsideThePanel) {
    test::XvfbDisplay display;
    if (!display.Started()) GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    Engine engine{test::QuietOptions()};
    engine.MakeCurrent();
    RectTransform& canvas = RectTransform::Create("Canvas");
    canvas.gameObject().AddComponent<Canvas>();
    FixtureScene::Box("Before", kBefore, canvas).gameObject().AddComponent<Image>()->color = Color::Blue;
    RectTransform& panel = FixtureScene::Box("Panel", kPanel, canvas);
    RectMask2D* mask = panel.gameObject().AddComponent<RectMask2D>();
    const Rect inPanel{kTall.x - kPanel.x, kTall.y - kPanel.y, kTall.width, kTall.height};
    FixtureScene::Box("Tall", inPanel, panel).gameObject().AddComponent<Image>()->color = Color::Green;
    GameObject::Create("Gui")->AddComponent<GuiButton>();

    WindowHost host{engine};
    WindowSettings settings = test::TestWindowSettings();
    settings.samples = GetParam().samples;
    std::string error;
    ASSERT_TRUE(test::OpenTestWindow(host, settings, WindowMode::Scripted, error)) << error;
    engine.Step();
    const Frame clipped = test::ReadFrame(host);
    ASSERT_EQ(clipped.width, test::kFrameWidth);
    EXPECT_EQ(Mismatches(clipped,
                         [](const Vector2& p) -> std::optional<Color32> {
                             if (kGuiButtonOnScreen.Contains(p))
                                 return std::nullopt;
                             return kPanel.Contains(p) ? kGreen : kBefore.Contains(p) ? kBlue : kBlack;
                         }),
              0);
    const Vector2 button = kGuiButtonOnScreen.Center();
    EXPECT_GT(Frame::Brightness(clipped.At(static_cast<int>(button.x), static_cast<int>(button.y))),
              100);

    // Without the mask the image shows whole, and both images share one draw call (the
    // button takes another).
    mask->SetEnabled(false);
    engine.Step();
    EXPECT_EQ(Mismatches(test::ReadFrame(host),
                         [](const Vector2& p) -> std::optional<Color32> {
                             if (kGuiButtonOnScreen.Contains(p))
                                 return std::nullopt;
                             return kTall.Contains(p) ? kGreen : kBefore.Contains(p) ? kBlue : kBlack;
                         }),
              0);
    EXPECT_EQ(host.Stats().drawCalls, 2);
}

INSTANTIATE_TEST_SUITE_P(Samples, RectMaskWindow,
                         ::testing::Values(SampleCase{"FourSamples", 4}, SampleCase{"None", 0}),
                         [](const ::testing::TestParamInfo<SampleCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace blush
