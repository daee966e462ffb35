#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/app/window/XvfbDisplay.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// The first game scene won through the debug panel, in a 360x640 window, shot a second into
// the leaderboard's climb. The list's viewport is centred at 646 / 1280 of the height; the
// player's card (40 pixels high here) sits in its middle and the rows pass 40 pixels apart.
constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr int kCardY = 646 * kHeight / 1280;

bool IsCard(const Color32& pixel) {  // the card's gold (1, 0.82, 0.36)
    return pixel.r > 220 && std::abs(pixel.g - 209) < 30 && pixel.b < 140;
}
bool IsRow(const Color32& pixel) {  // a row's near white
    return pixel.r > 235 && pixel.g > 235 && pixel.b > 235;
}

TEST(LeaderboardScreenshot, MidScrollThePlayersCardShowsBetweenTwoRows) {
    test::XvfbDisplay display;
    if (!display.Started()) GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    Engine reader(test::QuietOptions());
    Texture2D image;
    std::string error;
    ASSERT_TRUE(test::ShootScript("GameScene1",
                                  "wait 0.3\ntap-object FullscreenTapToStart\nuntil StartMakeUp\nwait 0.2\n"
                                  "tap-object DebugWin\nuntil EndGameEnd 20\nwait 1.7\n",
                                  kWidth, kHeight, {"--debug"}, image, error))
        << error;

    // A column left of the texts: the card across the middle, a row above it and one below.
    const auto count = [&](int fromY, int toY, bool (*is)(const Color32&)) {
        int found = 0;
        for (int y = fromY; y < toY; ++y) {
            for (int x = 40; x < 48; ++x) found += is(image.GetPixel32(x, y));
        }
        return found;
    };
    EXPECT_GT(count(kCardY - 10, kCardY + 10, IsCard), 8 * 20 * 8 / 10) << "the card sits in the list's middle";
    EXPECT_GT(count(kCardY + 21, kCardY + 64, IsRow), 8 * 10) << "a row shows above the card";
    EXPECT_GT(count(kCardY - 64, kCardY - 21, IsRow), 8 * 10) << "a row shows below the card";
    EXPECT_EQ(count(kCardY + 21, kCardY + 64, IsCard), 0);
}

}  // namespace
}  // namespace blush
