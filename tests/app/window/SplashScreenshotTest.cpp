#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/app/window/XvfbDisplay.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// The first scene one second in (the splash shows for about two before the first level), in a
// 360x640 window, where the splash canvas's 720x1280 layout is drawn at half size: the icon is
// 160 pixels square with its centre 70 pixels above the screen's, the caption's pill 160x38
// pixels with its centre 125 pixels above the bottom (rows count from the bottom).
constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr int kIconLeft = 100 + 6;
constexpr int kIconRight = 260 - 6;
constexpr int kIconBottom = 390 - 80 + 6;
constexpr int kIconTop = 390 + 80 - 6;
constexpr int kPillLeft = 100 + 4;
constexpr int kPillRight = 260 - 4;
constexpr int kPillBottom = 125 - 19 + 3;
constexpr int kPillTop = 125 + 19 - 3;

TEST(SplashScreenshot, TheIconShowsItsPinkAndTheCaptionItsWhiteLettersBelowIt) {
    test::XvfbDisplay display;
    if (!display.Started()) GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    Engine reader(test::QuietOptions());
    Texture2D image;
    std::string error;
    ASSERT_TRUE(test::ShootScript("Splash", "wait 1\n", kWidth, kHeight, {}, image, error)) << error;

    // The icon's pink (0.95, 0.42, 0.6), the parts the shine band is not on.
    int pink = 0, iconTotal = 0;
    for (int y = kIconBottom; y < kIconTop; ++y) {
        for (int x = kIconLeft; x < kIconRight; ++x) {
            const Color32 pixel = image.GetPixel32(x, y);
            ++iconTotal;
            if (pixel.r > 200 && pixel.r > pixel.g + 80 && pixel.b > pixel.g + 20 && pixel.b < 200) ++pink;
        }
    }
    EXPECT_GT(pink, iconTotal / 4) << "the icon's pink fills its rect";

    // White letters on the rose pill below, and the pill itself around them.
    int white = 0, rose = 0, pillTotal = 0;
    for (int y = kPillBottom; y < kPillTop; ++y) {
        for (int x = kPillLeft; x < kPillRight; ++x) {
            const Color32 pixel = image.GetPixel32(x, y);
            ++pillTotal;
            if (pixel.r > 235 && pixel.g > 235 && pixel.b > 235) ++white;
            if (pixel.r > 200 && pixel.r > pixel.g + 80) ++rose;
        }
    }
    EXPECT_GT(white, pillTotal / 30) << "the caption's letters";
    EXPECT_LT(white, pillTotal / 2) << "letters, not a white box";
    EXPECT_GT(rose, pillTotal / 3) << "the caption's pill";
}

}  // namespace
}  // namespace blush
