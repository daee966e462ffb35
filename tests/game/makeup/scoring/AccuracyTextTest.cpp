#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/makeup/scoring/AccuracyText.h"
#include "tests/game/makeup/support/SmallScene.h"

namespace blush {
namespace {

// A 720 x 1280 screen and a display of 100 x 50 canvas units at scale factor 2 (200 x 100
// pixels), kept 10 units (20 pixels) from the region and the screen's sides.
struct PlacementCase {
    const char* name;
    Rect region;
    std::vector<Rect> keepOut;
    Rect expected;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, TheDisplayGoesBesideTheRegionNeverOnIt) {
    const PlacementCase& c = GetParam();
    test::station::SmallScene scene(R"(
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"scaleFactor": 2}}], "children": [
        {"name": "Display", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [100, 50]}},
          {"type": "AccuracyText", "fields": {"_gap": 10}}]}]})");
    scene.Load();
    AccuracyText& display = scene.Get<AccuracyText>("/Canvas/Display");
    display.PlaceBeside(c.region, c.keepOut);
    const Rect placed = display.ScreenRect();
    EXPECT_NEAR(placed.x, c.expected.x, 0.5f);
    EXPECT_NEAR(placed.y, c.expected.y, 0.5f);
    EXPECT_NEAR(placed.width, c.expected.width, 0.5f);
    EXPECT_NEAR(placed.height, c.expected.height, 0.5f);
    EXPECT_EQ(scene.log->Count(LogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    AccuracyText, Placement,
    ::testing::Values(
        PlacementCase{"AboveWhenThereIsRoom", {300, 500, 120, 60}, {}, {260, 580, 200, 100}},
        PlacementCase{"BelowARegionAtTheTop", {300, 1150, 120, 60}, {}, {260, 1030, 200, 100}},
        PlacementCase{"BelowWhenTheHudIsAbove", {300, 500, 120, 60}, {{0, 600, 720, 60}}, {260, 380, 200, 100}},
        PlacementCase{"AboveWhenBothSidesAreBlocked", {300, 500, 120, 60}, {{0, 600, 720, 60}, {0, 420, 720, 30}},
                      {260, 580, 200, 100}},
        PlacementCase{"InsideTheScreenAtTheLeftEdge", {0, 500, 60, 60}, {}, {20, 580, 200, 100}},
        PlacementCase{"HeldInsideTheScreenOnTheRoomierSideWhenNeitherFits", {300, 100, 120, 1120}, {}, {260, 0, 200, 100}}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return std::string(param.param.name); });

TEST(AccuracyText, OutsideAnOverlayCanvasItStaysWhereItIsWithAnError) {
    test::station::SmallScene scene(R"({"name": "Display", "components": [{"type": "RectTransform"}, {"type": "AccuracyText"}]})");
    scene.Load();
    scene.Get<AccuracyText>("/Display").PlaceBeside({300, 500, 120, 60}, {});
    EXPECT_EQ(scene.log->Count(LogType::Error), 1);
}

}  // namespace
}  // namespace blush
