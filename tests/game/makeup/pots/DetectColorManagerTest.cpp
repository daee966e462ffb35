#include <gtest/gtest.h>

#include "game/makeup/pots/DetectColorManager.h"
#include "game/makeup/pots/Splash.h"
#include "tests/game/makeup/support/PaintingStation.h"

namespace blush {
namespace {

using test::station::PaintingStation;

constexpr double kOneBlobPerFrame = 1.0 / 30.0;
const Vector3 kRedBlobs{0.1f, 0.1f, 0.0f};
const Color kUnchanged{0.3f, 0.3f, 0.3f, 1.0f};

struct DetectCase {
    const char* what;
    Vector3 spot;
    bool held;
    bool detects;
};

class ColorDetection : public ::testing::TestWithParam<DetectCase> {};

TEST_P(ColorDetection, TakesTheColourOfASplashUnderTheHeldPointerOnly) {
    const DetectCase& c = GetParam();
    PaintingStation station(PaintingStation::ThreeRegions(), kOneBlobPerFrame);
    station.Pick("Red");
    station.PointAt(kRedBlobs);
    station.Press();
    station.Frames(4);
    station.Release();
    station.Frames(1);
    station.Pick("Blue");  // the red blobs are back on the layer the detection ray sees

    DetectColorManager& detector = *DetectColorManager::Instance();
    detector.SetDetectedColor(kUnchanged);
    station.PointAt(c.spot);
    station.engine().InputState().SetPointerPressed(c.held);
    station.Frames(1);
    detector.SetDetectedColor(kUnchanged);
    detector.DetectColor();
    const Color expected = c.detects ? station.Painter().Splats.back()->GetComponent<Splash>()->Color : kUnchanged;
    EXPECT_TRUE(detector.DetectedColor().ExactlyEquals(expected)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    DetectColorManager, ColorDetection,
    ::testing::Values(DetectCase{"a held pointer over a blob", kRedBlobs, true, true},
                      DetectCase{"a pointer over a blob that is not held", kRedBlobs, false, false},
                      DetectCase{"a held pointer over a pot, which has no splash", {-0.4f, 0.9f, 0.0f}, true, false},
                      DetectCase{"a held pointer over nothing", {0.6f, -0.4f, 0.0f}, true, false}));

TEST(DetectColorManager, APressOverABlobDetectsItsColourAndAPickTakesThePotsColour) {
    PaintingStation station(PaintingStation::ThreeRegions(), kOneBlobPerFrame);
    station.Pick("Red");
    station.PointAt(kRedBlobs);
    station.Press();
    station.Frames(2);
    station.Release();
    station.Frames(1);
    station.Pick("Blue");
    EXPECT_TRUE(DetectColorManager::Instance()->DetectedColor().ExactlyEquals(test::station::kBluePaint));

    station.Press();  // the press frame detects before any blue blob is painted
    station.Frames(1);
    EXPECT_TRUE(DetectColorManager::Instance()->DetectedColor().ExactlyEquals(test::station::kRedPaint));
}

}  // namespace
}  // namespace blush
