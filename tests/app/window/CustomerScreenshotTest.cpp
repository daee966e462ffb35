#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/PlayCommand.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture2D.h"
#include "tests/app/window/XvfbDisplay.h"
#include "tests/support/Recorder.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

// The first level of the game's own content in the window: the seated customer's lips (the
// region of the first tutorial) in their natural colour, then painted with the red pot.
constexpr int kWidth = 360;
constexpr int kHeight = 640;
// The lips' centre in the make-up camera's frame, in image texels (origin bottom left).
constexpr int kLipsX = kWidth / 2;
constexpr int kLipsY = kHeight - 235;

Color32 LipsAfter(const std::string& script) {
    test::TempFolder folder;
    const auto scriptFile = folder.Path() / "script.txt";
    const auto shot = folder.Path() / "shot.png";
    std::ofstream(scriptFile) << script;
    std::ostringstream out, err;
    const int code = RunPlay({"--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--script",
                              scriptFile.string(), "--screenshot", shot.string()},
                             out, err, [](Engine& engine) {
                                 test::XvfbDisplay::KeepLibrariesLoaded();
                                 engine.Scenes().LoadScene(engine.Scenes().BuildScenes().front());
                             });
    EXPECT_EQ(code, kPlaySucceeded) << err.str();
    std::ifstream in(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Engine reader(test::QuietOptions());
    Texture2D image;
    if (!image.LoadImage(bytes)) return {};
    EXPECT_EQ(image.Width(), kWidth);
    return image.GetPixel32(kLipsX, kLipsY);
}

TEST(CustomerScreenshot, TheSeatedCustomersLipsShowTheirOwnColourThenThePaintedOne) {
    test::XvfbDisplay display;
    if (!display.Started()) GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    const std::string seated = "wait 3\ntap-object FullscreenTapToStart\nuntil StartMakeUp\nwait 1\n";
    const Color32 natural = LipsAfter(seated);
    // Natural lips: a muted rose, red above green and blue, far from saturated.
    EXPECT_GT(natural.r, natural.g + 20);
    EXPECT_LT(natural.r, 230);
    const Color32 painted =
        LipsAfter(seated + "tap-object Cherry\ndrag-object /Salon/Customer/Body/Head/Lips 2\nwait 0.2\n");
    // The red pot's paint: strongly red, and clearly not the natural colour any more.
    EXPECT_GT(painted.r, 150);
    EXPECT_LT(painted.g, 90);
    EXPECT_GT(std::abs(static_cast<int>(painted.r) - natural.r) + std::abs(static_cast<int>(painted.g) - natural.g) +
                  std::abs(static_cast<int>(painted.b) - natural.b),
              60);
}

}  // namespace
}  // namespace blush
