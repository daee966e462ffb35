#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/app/window/XvfbDisplay.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// The first level's store, opened from the shop button, in a 360x640 window: its preview's raw
// image spans 6% to 94% of the width and 58.5% to 87.5% of the height, less a 6-texel margin.
constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr int kPreviewLeft = static_cast<int>(0.06 * kWidth) + 8;
constexpr int kPreviewRight = static_cast<int>(0.94 * kWidth) - 8;
constexpr int kPreviewBottom = static_cast<int>(0.585 * kHeight) + 8;
constexpr int kPreviewTop = static_cast<int>(0.875 * kHeight) - 8;

TEST(StoreScreenshot, TheOpenStoresPreviewShowsTheSelectedItemOverTheRigsClearColour) {
    test::XvfbDisplay display;
    if (!display.Started()) GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    Engine reader(test::QuietOptions());
    Texture2D image;
    std::string error;
    ASSERT_TRUE(test::ShootScript("GameScene1", "wait 3\ntap-object ShopButton\nwait 1\n", kWidth, kHeight, {}, image, error))
        << error;

    // The rig's clear colour (0.84, 0.9, 0.98) around the item, and the first chair's rose
    // leather (0.86, 0.38, 0.5), lit, in the middle.
    int clear = 0, rose = 0, total = 0;
    for (int y = kPreviewBottom; y < kPreviewTop; ++y) {
        for (int x = kPreviewLeft; x < kPreviewRight; ++x) {
            const Color32 pixel = image.GetPixel32(x, y);
            ++total;
            if (std::abs(pixel.r - 214) < 8 && std::abs(pixel.g - 230) < 8 && std::abs(pixel.b - 250) < 8) ++clear;
            if (pixel.r > 120 && pixel.r > pixel.g + 50 && pixel.r > pixel.b + 30) ++rose;
        }
    }
    EXPECT_GT(clear, total / 5) << "the preview camera's picture fills the raw image";
    EXPECT_GT(rose, total / 30) << "the selected chair shows in it";
    EXPECT_LT(clear, total - total / 10) << "not only the clear colour";
}

}  // namespace
}  // namespace blush
