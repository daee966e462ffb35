#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/app/window/XvfbDisplay.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// The first tutorial's first step in a 360x640 window, two frames after the make-up starts:
// the hand waits by the first pot, its palm (white) about (79, 57) pixels from the bottom left,
// over the floor and the pots' shadows; the step's caption panel spans the width 47 pixels below
// the middle.
constexpr int kWidth = 360;
constexpr int kHeight = 640;

TEST(TutorialScreenshot, TheFirstStepShowsItsHandAndCaption) {
    test::XvfbDisplay display;
    if (!display.Started()) GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    Engine reader(test::QuietOptions());
    Texture2D image;
    std::string error;
    ASSERT_TRUE(test::ShootScript("TutorialScene1", "wait 0.3\ntap-object FullscreenTapToStart\nuntil StartMakeUp\nframes 2\n",
                                  kWidth, kHeight, {}, image, error))
        << error;

    int palm = 0;
    for (int y = 53; y < 61; ++y) {
        for (int x = 73; x < 85; ++x) {
            const Color32 pixel = image.GetPixel32(x, y);
            palm += pixel.r > 235 && pixel.g > 235 && pixel.b > 235;
        }
    }
    EXPECT_GT(palm, 8 * 12 * 9 / 10) << "the hand's palm shows below the first pot";
    int panel = 0;
    for (int x = 24; x < 40; ++x) {
        const Color32 pixel = image.GetPixel32(x, kHeight / 2 - 47);
        panel += pixel.r < 110 && pixel.g < 60 && pixel.b < 90 && pixel.r > pixel.g;
    }
    EXPECT_GT(panel, 12) << "the caption's dark panel";
}

}  // namespace
}  // namespace blush
