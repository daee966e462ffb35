#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/makeup/pots/ColorManager.h"
#include "tests/game/makeup/support/PaintingStation.h"

namespace blush {
namespace {

using test::station::PaintingStation;

struct MixCase {
    const char* pot;
    Color with;
    std::array<Color, 3> afterEachMix;
};

class ColorMix : public ::testing::TestWithParam<MixCase> {};

TEST_P(ColorMix, EachMixGoesHalfwayTowardsTheColourAlphaIncluded) {
    const MixCase& c = GetParam();
    PaintingStation station;
    station.Pick(c.pot);
    ColorManager& colors = *ColorManager::Instance();
    for (std::size_t i = 0; i < c.afterEachMix.size(); ++i) {
        colors.SetColor(c.with);
        EXPECT_EQ(colors.CurrentColor(), c.afterEachMix[i]) << "after mix " << i + 1;
    }
    EXPECT_EQ(colors.CurrentSplash(), station.Pot(c.pot).Splash());  // a mix changes the colour only
}

INSTANTIATE_TEST_SUITE_P(
    ColorManager, ColorMix,
    ::testing::Values(
        // 1/2, 3/4 and 7/8 of the way, alpha 0.5 towards 1 as well
        MixCase{"Blue", {1.0f, 0.0f, 0.0f, 1.0f},
                {Color{0.5f, 0.0f, 0.5f, 0.75f}, Color{0.75f, 0.0f, 0.25f, 0.875f}, Color{0.875f, 0.0f, 0.125f, 0.9375f}}},
        // mixing with the current colour changes nothing
        MixCase{"Blue", test::station::kBluePaint,
                {test::station::kBluePaint, test::station::kBluePaint, test::station::kBluePaint}},
        MixCase{"Red", {0.0f, 1.0f, 0.0f, 0.0f},
                {Color{0.5f, 0.5f, 0.0f, 0.5f}, Color{0.25f, 0.75f, 0.0f, 0.25f}, Color{0.125f, 0.875f, 0.0f, 0.125f}}}));

TEST(ColorManager, HasNothingPickedBeforeTheFirstPickAndTheLastPickReplacesTheChoice) {
    PaintingStation station;
    ColorManager& colors = *ColorManager::Instance();
    EXPECT_EQ(colors.CurrentSplash(), nullptr);
    EXPECT_TRUE(colors.CurrentColor().ExactlyEquals(Color{0.0f, 0.0f, 0.0f, 0.0f}));
    station.Pick("Blue");
    colors.SetColor(test::station::kRedPaint);
    station.Pick("Pink");
    EXPECT_TRUE(colors.CurrentColor().ExactlyEquals(test::station::kPinkPaint));
    EXPECT_EQ(colors.CurrentSplash(), station.Object("/Templates/PinkSplash"));
    EXPECT_EQ(colors.CurrentMatchColor(), MatchColor::Red);
}

}  // namespace
}  // namespace blush
